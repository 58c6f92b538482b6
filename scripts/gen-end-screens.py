#!/usr/bin/env python3
"""Writes the layouts of the revive, settlement, ad stand-in and settings screens, the codex
and the main menu (assets/screens/UIRevive.json, UIDeadSettlement.json,
UIVictorySettlement.json, UIAdStandIn.json, UISetting.json with its row templates under
assets/templates/UI/, UICodex.json, UIStartSelect.json). The layouts share one panel style, so they are made here from a few
helpers rather than edited by hand; run it after changing a helper and commit the JSON."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "screens")
# Panels are opaque: the screen behind a panel never shows through its text.
PANEL = [0.13, 0.17, 0.25, 1]
SHADE = [0.02, 0.03, 0.06, 0.78]
CYAN = [0.55, 0.95, 1, 1]
WHITE = [0.92, 0.96, 1, 1]
GOLD = [1, 0.85, 0.3, 1]


def rect(size, pos=(0, 0), anchor=(0.5, 0.5)):
    return {"type": "RectLayout", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor),
                                              "size": list(size), "anchoredPosition": list(pos)}}


def full():
    return {"type": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}


def label(name, text, size, pos, font=44, color=WHITE):
    return {"name": name, "components": [rect(size, pos), {"type": "TextLabel", "fields": {
        "text": text, "fontSize": font, "color": color, "raycastTarget": False, "shrinkToFit": True,
        "minFontSize": 28}}]}


def button(name, text, pos, size=(440, 130), color=(0.3, 0.85, 0.95, 1)):
    return {"name": name, "components": [rect(size, pos), {"type": "Image", "fields": {
        "color": list(color), "cornerRadius": 28}}, {"type": "Button"}],
        "children": [{"name": "Label", "components": [full(), {"type": "TextLabel", "fields": {
            "text": text, "fontSize": 46, "color": [0.04, 0.12, 0.18, 1], "raycastTarget": False,
            "shrinkToFit": True, "minFontSize": 28}}]}]}


def screen(name, component, fields, children, panel=(1200, 760)):
    comps = [full(), {"type": component, "fields": fields}] if fields else [full(), {"type": component}]
    return {"name": name, "active": False, "components": comps, "children": [
        {"name": "Shade", "components": [full(), {"type": "Image", "fields": {"color": SHADE}}]},
        {"name": "Panel", "components": [rect(panel), {"type": "Image", "fields": {
            "color": PANEL, "cornerRadius": 36}}], "children": children}]}


def write(tree):
    with open(os.path.join(ROOT, tree["name"] + ".json"), "w", encoding="utf-8") as f:
        json.dump(tree, f, indent=2, ensure_ascii=False)
        f.write("\n")


def settlement(name, title, extra_fields, extra_children):
    """A settlement: the title, the screen's own lines, then the kills, gold and crystals
    and the button. The panel is as tall as its lines: without lines of its own (the
    victory) it is shorter, with no gap under the title."""
    fields = {"m_textKillCount": "Panel/Kills", "m_textGoldNum": "Panel/GoldNum",
              "m_textCrystalNum": "Panel/CrystalNum", "m_btnSettlement": "Panel/BtnSettlement",
              "m_btnToMain": "Panel/BtnToMain"}
    fields.update(extra_fields)
    room = 75 * (2 - len(extra_children))  # the height of the lines a screen leaves out
    height = 760 - room
    top = height // 2 - 80
    lift = room // 2  # the panel's bottom, and the rows above it, rise by half of it
    children = [label("Title", title, (1000, 110), (0, top), 72, CYAN)] + extra_children + [
        label("Kills", "UIDeadSettlement_Kills", (900, 60), (0, 60 + lift)),
        label("GoldLabel", "UISettlement_Gold", (360, 60), (-220, -30 + lift), 40, GOLD),
        label("GoldNum", "0", (360, 60), (200, -30 + lift), 48, GOLD),
        label("CrystalLabel", "UISettlement_Crystal", (360, 60), (-220, -110 + lift), 40, CYAN),
        label("CrystalNum", "0", (360, 60), (200, -110 + lift), 48, CYAN),
        button("BtnSettlement", "UISettlement_Settle", (0, -270 + lift)),
        button("BtnToMain", "UISettlement_ToMain", (0, -270 + lift))]
    write(screen(name, name, fields, children, panel=(1200, height)))


write(screen("UIRevive", "UIRevive", {
    "m_textCrystalNum": "Panel/CrystalNum", "m_btnQuit": "Panel/BtnQuit", "m_btnGold": "Panel/BtnGold",
    "m_btnAD": "Panel/BtnAD"}, [
    label("Title", "UIRevive_Title", (1000, 110), (0, 280), 72, CYAN),
    label("CrystalLabel", "UIRevive_Crystal", (440, 60), (-200, 150), 40),
    label("CrystalNum", "0", (360, 60), (220, 150), 48, CYAN),
    button("BtnGold", "UIRevive_Gold", (-270, -20), (500, 140)),
    button("BtnAD", "UIRevive_AD", (270, -20), (500, 140), (1, 0.8, 0.35, 1)),
    button("BtnQuit", "UIRevive_Quit", (0, -250), (400, 120), (0.6, 0.65, 0.72, 1))]))

settlement("UIDeadSettlement", "UIDeadSettlement_Title",
           {"m_textProgress": "Panel/Progress", "m_textTime": "Panel/Time"},
           [label("Progress", "UIDeadSettlement_Progress", (900, 60), (0, 210)),
            label("Time", "UIDeadSettlement_BattleTime2", (900, 60), (0, 135))])
settlement("UIVictorySettlement", "UIVictorySettlement_Title", {}, [])

write({"name": "UIAdStandIn", "active": False, "components": [full(), {"type": "UIAdStandIn", "fields": {
    "m_textCountdown": "Countdown", "m_btnClose": "BtnClose"}}], "children": [
    {"name": "Backdrop", "components": [full(), {"type": "Image", "fields": {"color": [0.05, 0.06, 0.1, 1]}}]},
    label("Caption", "UIAdStandIn_Caption", (1400, 90), (0, 200), 56, CYAN),
    label("Countdown", "5", (400, 260), (0, -20), 220, WHITE),
    button("BtnClose", "UIAdStandIn_Close", (0, -330), (420, 130), (0.6, 0.65, 0.72, 1))]})


def codex():
    """The codex: a grid of entries (art and a line each) filled from the configuration
    by UICodex from the one entry template, and the back button."""
    entry = {"name": "TempEntry", "components": [rect((570, 104), anchor=(0, 1)), {"type": "Image", "fields": {
        "color": [0.18, 0.24, 0.34, 1], "cornerRadius": 20, "raycastTarget": False}}], "children": [
        {"name": "Icon", "components": [rect((84, 84), (54, 0), (0, 0.5)), {"type": "Image", "fields": {
            "raycastTarget": False, "preserveAspect": True}}]},
        {"name": "Line", "components": [rect((458, 100), (337, 0), (0, 0.5)), {"type": "TextLabel", "fields": {
            "text": "", "fontSize": 30, "color": WHITE, "align": "left", "raycastTarget": False,
            "shrinkToFit": True, "minFontSize": 28}}]}]}
    entry["components"][0]["fields"]["pivot"] = [0, 1]
    write(screen("UICodex", "UICodex", {
        "m_transEntries": "Panel/Entries", "m_tempEntry": "Panel/Entries/TempEntry", "m_btnBack": "Panel/BtnBack"}, [
        label("Title", "UICodex_Title", (1400, 90), (0, 450), 60, CYAN),
        {"name": "Entries", "components": [rect((1750, 714), (0, 20))], "children": [entry]},
        button("BtnBack", "UICodex_Back", (0, -445), (360, 120), (0.6, 0.65, 0.72, 1))], panel=(1840, 1040)))


codex()


def attach_skill_button():
    """The menu's attached-skill button: the selected skill's icon (set by the menu) beside
    its caption; it opens the attached-skill screen."""
    btn = button("BtnAttachSkill", "UIStartSelect_AttachSkill", (-560, -330), (420, 140), (0.45, 0.8, 1, 1))
    btn["children"] = [
        {"name": "Icon", "components": [rect((100, 100), (80, 0), (0, 0.5)), {"type": "Image", "fields": {
            "sprite": "SpriteAtlas/Icons:skill_sprint", "raycastTarget": False, "preserveAspect": True}}]},
        {"name": "Label", "components": [{"type": "RectLayout", "fields": {
            "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-160, 0], "anchoredPosition": [70, 0]}},
            {"type": "TextLabel", "fields": {"text": "UIStartSelect_AttachSkill", "fontSize": 46,
                                             "color": [0.04, 0.12, 0.18, 1], "raycastTarget": False,
                                             "shrinkToFit": True, "minFontSize": 28}}]}]
    return btn


def menu():
    """The main menu: the title and start button as authored, plus the settings, the
    crystals, the codex, the gun list, the gun's purchase, the last-battle button and the
    attached-skill button."""
    path = os.path.join(ROOT, "UIStartSelect.json")
    with open(path, encoding="utf-8") as f:
        tree = json.load(f)
    keep = [c for c in tree["children"] if c["name"] in ("Background", "Title", "BtnStart")]
    keep.insert(2, button("BtnSetting", "UIStartSelect_Setting", (800, 460), (240, 120), (0.6, 0.65, 0.72, 1)))
    for c in keep:
        if c["name"] == "Title":
            c["components"][0]["fields"]["anchoredPosition"] = [0, 360]
        if c["name"] == "BtnStart":
            c["components"][0]["fields"]["anchoredPosition"] = [0, -330]
    guns = []
    for i in range(4):
        guns.append({"name": f"Gun{i}", "components": [rect((260, 200), (-450 + i * 300, 0)), {
            "type": "Image", "fields": {"color": [0.18, 0.24, 0.34, 1], "cornerRadius": 24}}, {"type": "Button"}],
            "children": [{"name": "Icon", "components": [rect((220, 110)), {"type": "Image", "fields": {
                "raycastTarget": False, "preserveAspect": True}}]},
                {"name": "Marker", "active": False, "components": [rect((260, 12), (0, -112)), {
                    "type": "Image", "fields": {"color": CYAN, "raycastTarget": False, "cornerRadius": 6}}]}]})
    # A price names its currency: the crystal's icon stands before the cost.
    price = lambda name, key, pos, color: dict(button(name, key, pos, (420, 120), color), children=[
        {"name": "Label", "components": [rect((230, 100), (-85, 0)), {"type": "TextLabel", "fields": {
            "text": key, "fontSize": 42, "color": [0.04, 0.12, 0.18, 1], "raycastTarget": False,
            "shrinkToFit": True, "minFontSize": 28}}]},
        {"name": "Icon", "components": [rect((56, 56), (60, 0)), {"type": "Image", "fields": {
            "sprite": "SpriteAtlas/Icons:item_crystal", "raycastTarget": False, "preserveAspect": True}}]},
        {"name": "Cost", "components": [rect((110, 100), (145, 0)), {"type": "TextLabel", "fields": {
            "text": "0", "fontSize": 42, "color": [0.04, 0.12, 0.18, 1], "raycastTarget": False,
            "shrinkToFit": True, "minFontSize": 28}}]}])
    tree["children"] = keep + [
        label("CrystalLabel", "UIStartSelect_Crystal", (300, 60), (-720, 470), 36, CYAN),
        label("CrystalNum", "0", (300, 60), (-480, 470), 44, CYAN),
        button("BtnCodex", "UIStartSelect_Codex", (-660, 355), (340, 120), (0.55, 0.6, 0.95, 1)),
        {"name": "GunList", "components": [rect((1300, 220), (0, 110))], "children": guns},
        price("BtnUnLock", "UIStartSelect_UnLock", (0, -90), (1, 0.8, 0.35, 1)),
        price("BtnUpGrade", "UIStartSelect_UpGrade", (0, -90), (0.3, 0.85, 0.95, 1)),
        label("BtnArrtMax", "UIStartSelect_MaxLevel", (420, 80), (0, -90), 44, GOLD),
        button("BtnLastBattle", "UIStartSelect_LastBattle", (560, -330), (420, 140), (1, 0.8, 0.35, 1)),
        attach_skill_button(),
    ]
    tree["components"][1]["fields"] = {
        "m_textCrystalNum": "CrystalNum", "m_transGunSelectParent": "GunList", "m_btnUpGrade": "BtnUpGrade",
        "m_textUpGradeCost": "BtnUpGrade/Cost", "m_btnUnLock": "BtnUnLock", "m_textUnLockCost": "BtnUnLock/Cost",
        "m_btnArrtMax": "BtnArrtMax", "m_btnLastBattle": "BtnLastBattle", "m_btnAttachSkill": "BtnAttachSkill"}
    write(tree)


menu()

TEMPLATES = os.path.join(ROOT, "..", "templates", "UI")
DARK = [0.04, 0.12, 0.18, 1]


def caption(text, font=42, color=DARK):
    return {"name": "Label", "components": [full(), {"type": "TextLabel", "fields": {
        "text": text, "fontSize": font, "color": color, "raycastTarget": False, "shrinkToFit": True,
        "minFontSize": 28}}]}


def switch(name, text, pos, tint, text_color=DARK):
    """A button whose image colour the screen sets to show a choice; the tint gives its hue."""
    return {"name": name, "components": [rect((240, 120), pos), {"type": "Image", "fields": {"cornerRadius": 24}},
                                         {"type": "Button", "fields": {"normalColor": tint}}],
            "children": [caption(text, 42, text_color)]}


ON_TINT = [0.3, 0.85, 0.95, 1]
LANGUAGE_TINT = [0.42, 0.58, 0.75, 1]


def row(name, key, children, value_line=False):
    """A row of the settings: its name on the left, its controls on the right."""
    name_label = label("Label", key, (300, 70 if value_line else 110), (-280, 22 if value_line else 0), 42)
    name_label["components"][1]["fields"]["align"] = "left"
    return {"name": name, "components": [rect((860, 120))], "children": [name_label] + children}


def toggle_row(name, key, on_name="BtnOn", off_name="BtnOff"):
    return row(name, key, [switch(on_name, "UISetting_SoundOn", (0, 0), ON_TINT),
                           switch(off_name, "UISetting_SoundOff", (290, 0), ON_TINT)])


def write_template(tree):
    os.makedirs(TEMPLATES, exist_ok=True)
    with open(os.path.join(TEMPLATES, tree["name"] + ".json"), "w", encoding="utf-8") as f:
        json.dump(tree, f, indent=2, ensure_ascii=False)
        f.write("\n")


def setting():
    """The settings: the music switch and the language authored here, the option rows
    made by the screen from the row templates."""
    step = lambda name, text, x: {"name": name, "components": [rect((120, 120), (x, 0)), {"type": "Image", "fields": {
        "color": [0.3, 0.85, 0.95, 1], "cornerRadius": 24}}, {"type": "Button"}], "children": [caption(text, 56)]}
    value = label("Value", "100%", (300, 50), (-280, -32), 34, CYAN)
    value["components"][1]["fields"]["align"] = "left"
    slider = {"name": "Slider", "components": [rect((260, 44), (150, 0)), {"type": "Slider", "fields": {
        "maxValue": 100, "value": 100, "wholeNumbers": True, "fillRect": "Slider/Fill"}}], "children": [
        {"name": "Back", "components": [full(), {"type": "Image", "fields": {
            "color": [0.06, 0.08, 0.13, 1], "cornerRadius": 22, "raycastTarget": False}}]},
        {"name": "Fill", "components": [full(), {"type": "Image", "fields": {
            "color": CYAN, "cornerRadius": 22, "raycastTarget": False}}]}]}
    write_template(row("SettingRowSlider", "", [step("BtnLess", "−", -55), slider, step("BtnMore", "+", 355), value],
                       value_line=True))
    write_template(toggle_row("SettingRowToggle", ""))
    write_template(row("SettingRowButton", "", [button("BtnOpen", "Setting_Open", (145, 0), (530, 120), ON_TINT)]))
    write_template(key_binding_row())
    language = row("LanguageRow", "UISetting_Language", [
        switch("BtnChinese", "UISetting_Chinese", (0, 0), LANGUAGE_TINT, WHITE),
        switch("BtnEnglish", "UISetting_English", (290, 0), LANGUAGE_TINT, WHITE)])
    top = lambda size, pos: {"type": "RectLayout", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                                              "size": list(size), "anchoredPosition": list(pos)}}
    bottom = lambda size, pos: {"type": "RectLayout", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                                                                 "size": list(size), "anchoredPosition": list(pos)}}
    title = label("Title", "UISetting_Title", (1000, 110), (0, 0), 64, CYAN)
    title["components"][0] = top((1000, 110), (0, -90))
    close = button("BtnClose", "UISetting_Close", (0, 0), (400, 130), (0.6, 0.65, 0.72, 1))
    close["components"][0] = bottom((400, 130), (0, 95))
    tree = screen("UISetting", "UISetting", {
        "m_btnSoundOpen": "Panel/Rows/SoundRow/BtnOn", "m_btnSoundClose": "Panel/Rows/SoundRow/BtnOff",
        "m_btnChinese": "Panel/Rows/LanguageRow/BtnChinese", "m_btnEnglish": "Panel/Rows/LanguageRow/BtnEnglish",
        "m_btnClose": "Panel/BtnClose", "m_transRows": "Panel/Rows", "m_panel": "Panel"}, [
        title,
        {"name": "Rows", "components": [full()], "children": [toggle_row("SoundRow", "UISetting_Music"), language]},
        close], panel=(1800, 620))
    tree["children"].append(key_panel(top, bottom))
    write(tree)


def key_binding_row():
    """A line of the key panel: the action's name, its key and its pad button; pressing
    either waits for the new one."""
    name = label("Label", "", (340, 84), (-250, 0), 38)
    name["components"][1]["fields"]["align"] = "left"
    key = button("BtnKey", "", (70, 0), (230, 80), ON_TINT)
    pad = button("BtnPad", "", (315, 0), (230, 80), LANGUAGE_TINT)
    for b in (key, pad):
        b["children"][0]["components"][1]["fields"]["fontSize"] = 36
    return {"name": "KeyBindingRow", "components": [rect((860, 92))], "children": [name, key, pad]}


def key_panel(top, bottom):
    """The key panel, in place of the settings panel while it is open: a line per action
    (made by the screen from the row template), what the last choice did, restore and back."""
    title = label("Title", "KeyBinding_Title", (1000, 90), (0, 0), 60, CYAN)
    title["components"][0] = top((1000, 90), (0, -70))
    message = label("Message", "KeyBinding_Hint", (1600, 56), (0, 0), 38, GOLD)
    message["components"][0] = bottom((1600, 56), (0, 205))
    restore = button("BtnRestore", "KeyBinding_Restore", (0, 0), (460, 120))
    restore["components"][0] = bottom((460, 120), (-260, 90))
    back = button("BtnBack", "KeyBinding_Back", (0, 0), (400, 120), (0.6, 0.65, 0.72, 1))
    back["components"][0] = bottom((400, 120), (260, 90))
    return {"name": "KeyPanel", "active": False, "components": [rect((1800, 1050)), {"type": "Image", "fields": {
        "color": PANEL, "cornerRadius": 36}}], "children": [
        title, {"name": "Rows", "components": [full()]}, message, restore, back]}


setting()
