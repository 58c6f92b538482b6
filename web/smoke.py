#!/usr/bin/env python3
"""Plays the web build in headless Chromium through the DevTools protocol.

Usage:
  smoke.py SITE_DIR OUT_DIR            the smoke test: an autoplay run of level 1 at a phone's
                                       size, its report on the console, a screenshot, and a
                                       second load that finds the progress the first saved
  smoke.py SITE_DIR OUT_DIR --measure [--dpr N]
                                       frame times at 844x390 (device pixel ratio N, 3 by
                                       default) with the CPU slowed 4x during the fight of
                                       level 5 (autoplay), written as JSON

The page is served from SITE_DIR on a loopback port; Chromium is Debian's, run headless
with a fresh profile in OUT_DIR. Only the Python standard library is used (the DevTools
socket is a small WebSocket client here).
"""
import base64
import functools
import http.server
import json
import os
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

PHONE = {"width": 844, "height": 390, "deviceScaleFactor": 3, "mobile": True}
# Hides or shows the page as a switch to another tab does (headless tabs never lose sight).
HIDE = """(() => {
  Object.defineProperty(document, 'hidden', {configurable: true, get: () => HIDDEN});
  Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => HIDDEN ? 'hidden' : 'visible'});
  document.dispatchEvent(new Event('visibilitychange'));
  return true;
})()"""


class DevTools:
    """One WebSocket connection to the browser: commands by id, events kept in order."""

    def __init__(self, url):
        parts = urllib.parse.urlparse(url)
        self.sock = socket.create_connection((parts.hostname, parts.port), timeout=30)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(
            (f"GET {parts.path} HTTP/1.1\r\nHost: {parts.hostname}:{parts.port}\r\nUpgrade: websocket\r\n"
             f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
        response = b""
        while b"\r\n\r\n" not in response:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise RuntimeError("the browser closed the DevTools socket during the handshake")
            response += chunk
        if b" 101 " not in response.split(b"\r\n", 1)[0]:
            raise RuntimeError(f"DevTools handshake refused: {response[:200]!r}")
        self.buffer = response.split(b"\r\n\r\n", 1)[1]
        self.next_id = 0
        self.events = []
        self.session = None

    def _read(self, count):
        while len(self.buffer) < count:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise RuntimeError("the browser closed the DevTools socket")
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def _receive(self):
        message = b""
        while True:
            head = self._read(2)
            fin, opcode, length = head[0] & 0x80, head[0] & 0x0F, head[1] & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(length)
            if opcode == 8:
                raise RuntimeError("the browser closed the DevTools socket")
            if opcode in (0, 1, 2):
                message += payload
                if fin:
                    return json.loads(message)

    def _send(self, text):
        data = text.encode()
        mask = os.urandom(4)
        length = len(data)
        if length < 126:
            head = struct.pack(">BB", 0x81, 0x80 | length)
        elif length < 1 << 16:
            head = struct.pack(">BBH", 0x81, 0x80 | 126, length)
        else:
            head = struct.pack(">BBQ", 0x81, 0x80 | 127, length)
        self.sock.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def call(self, method, params=None, timeout=60, session=True):
        self.next_id += 1
        request = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            request["sessionId"] = self.session
        self._send(json.dumps(request))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            message = self._receive()
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)
        raise TimeoutError(method)

    def pump(self, seconds):
        """Collects events for up to `seconds`."""
        self.sock.settimeout(seconds)
        try:
            self.events.append(self._receive())
        except (socket.timeout, TimeoutError):
            pass
        finally:
            self.sock.settimeout(30)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")


class Page:
    """A browser tab at a phone's size, its console kept as text lines."""

    def __init__(self, tools):
        self.tools = tools
        self.console = []
        self.errors = []
        self.seen = 0

    def open(self, touch=True):
        target = self.tools.call("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = self.tools.call("Target.attachToTarget", {"targetId": target["targetId"], "flatten": True},
                                   session=False)
        self.tools.session = attached["sessionId"]
        for method in ("Runtime.enable", "Page.enable", "Log.enable"):
            self.tools.call(method)
        self.tools.call("Emulation.setDeviceMetricsOverride", PHONE)
        self.tools.call("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})

    def _collect(self):
        for event in self.tools.events[self.seen:]:
            if event.get("sessionId") not in (None, self.tools.session):
                continue
            method, params = event["method"], event.get("params", {})
            if method == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
                self.console.append(text)
                print(f"  console: {text[:300]}", flush=True)
            elif method == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                text = details.get("exception", {}).get("description") or details.get("text")
                self.errors.append(text)
                print(f"  page error: {text}", flush=True)
        self.seen = len(self.tools.events)

    def wait_for(self, predicate, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self._collect()
            if self.errors:
                raise AssertionError(f"the page threw while waiting for {what}: {self.errors[0]}")
            found = predicate()
            if found:
                return found
            self.tools.pump(0.5)
        raise AssertionError(f"timed out after {timeout} s waiting for {what}")

    def idle(self, seconds):
        """Lets the page run for `seconds`, keeping its console."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.tools.pump(min(0.5, max(0.01, deadline - time.monotonic())))
            self._collect()

    def line(self, text):
        """The first console line that holds `text` (log lines start with a time stamp)."""
        return next((line for line in self.console if text in line), None)

    def navigate(self, url):
        self.console.clear()
        self.tools.call("Page.navigate", {"url": url})


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(site):
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def launch(profile):
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if not browser:
        raise SystemExit("smoke: no chromium on PATH (apt-get install chromium)")
    args = [browser, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            # WebGL on the CPU, as a machine without a GPU draws it.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--autoplay-policy=no-user-gesture-required", "--mute-audio",
            f"--user-data-dir={profile}", "--remote-debugging-port=0", "about:blank"]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=open(os.path.join(profile, "..", "chromium.log"), "w"))
    port_file = os.path.join(profile, "DevToolsActivePort")
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        if os.path.exists(port_file):
            lines = open(port_file).read().split()
            if len(lines) >= 2:
                return process, DevTools(f"ws://127.0.0.1:{lines[0]}{lines[1]}")
        if process.poll() is not None:
            raise SystemExit(f"smoke: chromium exited with {process.returncode}")
        time.sleep(0.2)
    process.kill()
    raise SystemExit("smoke: chromium did not open its DevTools port")


def check_screenshot(path, width, height):
    """The shot must be the phone's size and show a drawn frame, not a blank page."""
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True).stdout
    w, h = map(int, size.split())
    histogram = subprocess.run(["convert", path, "-format", "%c", "histogram:info:-"], capture_output=True,
                               text=True, check=True).stdout.splitlines()
    counts = [int(line.split(":")[0]) for line in histogram if ":" in line]
    total, top = sum(counts), max(counts)
    drawn = total - top
    print(f"smoke: screenshot {path}: {w}x{h}, {len(counts)} colours, {drawn} of {total} pixels off the background")
    assert (w, h) == (width, height), f"screenshot is {w}x{h}, not {width}x{height}"
    assert len(counts) >= 50 and drawn * 10 >= total, "the screenshot looks blank"


def report_of(page):
    line = page.line("crystal-guard report: ")
    return json.loads(line.split("crystal-guard report: ", 1)[1]) if line else None


def smoke(tools, base, out):
    page = Page(tools)
    page.open(touch=True)

    print("smoke: first load, autoplay of level 1")
    page.navigate(base + "?autoplay&levels=1&seed=3")
    page.wait_for(lambda: page.line("autoplay: run 1 started"), 120, "the autoplay run to start")
    assert "--touch" in tools.evaluate("Module.arguments"), "a touch device did not get the touch controls"
    page.idle(4)
    shot = os.path.join(out, "web-battle.png")
    data = tools.call("Page.captureScreenshot", {"format": "png"})["data"]
    open(shot, "wb").write(base64.b64decode(data))
    check_screenshot(shot, PHONE["width"] * PHONE["deviceScaleFactor"], PHONE["height"] * PHONE["deviceScaleFactor"])

    page.wait_for(lambda: page.line("crystal-guard run ended"), 600, "the end of level 1")
    report = report_of(page)
    assert report, "the run printed no report on the console"
    print(f"smoke: report: exit {report['exitReason']}, levels {report['levelsCompleted']}, player {report.get('player')}")
    assert page.line("level 1 ended after"), "the console has no level-1 line"
    assert report["exitReason"] == "levels" and report["levelsCompleted"] == 1, report
    assert report["levels"][0]["completed"] and report["levels"][0]["playerKills"] > 0, report["levels"]
    assert page.line("crystal-guard run ended with status 0"), "the run ended with a failure status"
    page.wait_for(lambda: tools.evaluate("Module.cgStorage.syncs > 0 && !Module.cgStorage.running"), 30,
                  "the progress to reach the browser storage")
    saved = tools.evaluate("Module.cgDataFiles()")
    print(f"smoke: saved in the browser storage: {saved}")
    assert any(path.endswith("/prefs.db") and size > 0 for path, size in saved.items()), saved

    print("smoke: second load, the saved progress is read back")
    page.navigate(base + "?frames=240")
    page.wait_for(lambda: tools.evaluate("typeof Module != 'undefined' && typeof Module.cgFrameCount == 'function' && Module.cgFrameCount() > 10"), 120,
                  "the second load's first frames")
    restored = tools.evaluate("Module.cgStorage.restored")
    print(f"smoke: restored from the browser storage: {restored}")
    assert restored == saved, f"the second load found {restored}, not what the first saved ({saved})"

    print("smoke: a hidden page stops its frames and saves; shown again, it goes on")
    syncs = tools.evaluate("Module.cgStorage.syncs")
    tools.evaluate(HIDE.replace("HIDDEN", "true"))
    frames = tools.evaluate("Module.cgFrameCount()")
    page.wait_for(lambda: tools.evaluate(f"Module.cgStorage.syncs > {syncs}"), 20, "the save on hiding")
    page.idle(1.5)
    assert tools.evaluate("Module.cgFrameCount()") == frames, "frames ran while the page was hidden"
    tools.evaluate(HIDE.replace("HIDDEN", "false"))
    page.wait_for(lambda: page.line("crystal-guard run ended"), 120, "the second load's short run")
    assert page.line("crystal-guard run ended with status 0")
    assert not page.errors, page.errors
    print("smoke: web smoke test passed")


def measure(tools, base, out, attempts=4):
    page = Page(tools)
    page.open(touch=True)
    tools.call("Emulation.setCPUThrottlingRate", {"rate": 4})
    # The frames follow the wall clock, so each run plays out a little differently, and the
    # stand-in player may lose before level 5: then the page is loaded again.
    for attempt in range(1, attempts + 1):
        print(f"measure: autoplay to level 5 at 844x390, CPU slowed 4x (attempt {attempt})")
        page.navigate(base + "?autoplay&levels=5&seed=3")
        page.wait_for(lambda: page.line("level 4 ended after") or page.line("crystal-guard run ended"), 3600,
                      "level 5 to begin")
        if page.line("level 4 ended after"):
            break
    else:
        raise AssertionError(f"autoplay lost before level 5 in {attempts} runs")
    page.idle(5)  # the fight of level 5 gets going
    tools.evaluate("Module.cgFrameTimings(true) && 0")
    page.idle(20)
    timings = tools.evaluate("Module.cgFrameTimings(false)")
    ended = page.line("crystal-guard run ended")
    intervals, busy = timings["intervals"], timings["busy"]
    assert len(intervals) > 10, timings

    def summary(values):
        ordered = sorted(values)
        return {"frames": len(values), "mean_ms": round(statistics.fmean(values), 2),
                "median_ms": round(statistics.median(values), 2),
                "p95_ms": round(ordered[int(0.95 * (len(ordered) - 1))], 2), "max_ms": round(ordered[-1], 2)}

    result = {"viewport": dict(PHONE), "cpuThrottling": 4, "url": "?autoplay&levels=5&seed=3",
              "frameInterval": summary(intervals), "frameWork": summary(busy),
              "fps": round(1000.0 / statistics.fmean(intervals), 1), "runEndedDuringSample": bool(ended)}
    path = os.path.join(out, f"web-frame-times-dpr{PHONE['deviceScaleFactor']}.json")
    json.dump(result, open(path, "w"), indent=2)
    print("measure:", json.dumps(result))


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    site, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if "--dpr" in sys.argv[3:]:
        PHONE["deviceScaleFactor"] = float(sys.argv[sys.argv.index("--dpr") + 1])
    os.makedirs(out, exist_ok=True)
    server = serve(site)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    profile = tempfile.mkdtemp(prefix="profile-", dir=out)
    process, tools = launch(profile)
    try:
        if "--measure" in sys.argv[3:]:
            measure(tools, base, out)
        else:
            smoke(tools, base, out)
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
