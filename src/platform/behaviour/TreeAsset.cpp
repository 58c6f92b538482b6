/*
 * Turns the XML text of a behaviour tree into a flat TreeAsset, or into null and one message
 * giving source, line and element. TreeAsset::compile hands an empty asset to a TreeCompiler,
 * which compiles the variables before the nodes because task fields refer to variables by index.
 * compileNode then recurses depth first, so the node list is in preorder with the root at index 0.
 * The first error ends the work: it is written to the shared error string and false or -1 is
 * passed up. A last pass over the finished nodes derives flags from their hooks and abort types.
 */
#include "platform/behaviour/TreeAsset.h"

#include <fmt/format.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace cg::platform {

namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

struct Builtin {
  std::string_view name;
  NodeKind kind;
};

// An element name not found here is looked up as a task name in the registry.
constexpr Builtin kBuiltins[] = {
    {"Sequence", NodeKind::SEQUENCE}, {"Selector", NodeKind::SELECTOR},   {"Parallel", NodeKind::PARALLEL},
    {"Inverter", NodeKind::INVERTER}, {"Succeeder", NodeKind::SUCCEEDER}, {"Repeat", NodeKind::REPEAT},
    {"Wait", NodeKind::WAIT},
};

struct VariableTypeName {
  std::string_view name;
  VariableType type;
};

// The match is case-sensitive. A new type also needs a case in decodeInitial and defaultValue, and
// a mention in the error text of compileVariables.
constexpr VariableTypeName kVariableTypes[] = {
    {"Object", VariableType::OBJECT}, {"Float", VariableType::FLOAT},   {"Int", VariableType::INT},
    {"Bool", VariableType::BOOL},     {"String", VariableType::STRING}, {"Vec2", VariableType::VEC2},
    {"Vec3", VariableType::VEC3},
};

// Null counts as blank. The cast matters because isspace is undefined for negative char values,
// which the bytes of UTF-8 text can give.
bool isBlank(const char* text) {
  if (!text) return true;
  for (; *text; ++text) {
    if (!std::isspace(static_cast<unsigned char>(*text))) return false;
  }
  return true;
}

// "hp_2" passes; "", "2hp" and "mob-hp" do not. The name is written without the '$' that marks a
// reference in a task field.
bool isVariableName(std::string_view name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Decodes a variable's initial value from text into the alternative of its type.
bool decodeInitial(VariableType type, std::string_view text, VariableValue& out, std::string& error) {
  // Each case decodes into a local of the exact type and assigns it only on success, so `out`
  // keeps its default after a failure and never changes to another alternative.
  switch (type) {
    case VariableType::OBJECT:
      error = "an Object variable starts as none; the game sets it";
      return false;
    case VariableType::FLOAT: {
      float v = 0.0f;
      if (!TaskFieldCodec<float>::decode(text, v, error)) return false;
      out = v;
      return true;
    }
    case VariableType::INT: {
      int v = 0;
      if (!TaskFieldCodec<int>::decode(text, v, error)) return false;
      out = v;
      return true;
    }
    case VariableType::BOOL: {
      bool v = false;
      if (!TaskFieldCodec<bool>::decode(text, v, error)) return false;
      out = v;
      return true;
    }
    // Text is taken as it stands, blanks included, so this case cannot fail.
    case VariableType::STRING:
      out = std::string(text);
      return true;
    case VariableType::VEC2: {
      glm::vec2 v{0.0f};
      if (!TaskFieldCodec<glm::vec2>::decode(text, v, error)) return false;
      out = v;
      return true;
    }
    case VariableType::VEC3: {
      glm::vec3 v{0.0f};
      if (!TaskFieldCodec<glm::vec3>::decode(text, v, error)) return false;
      out = v;
      return true;
    }
  }
  return false;
}

// The alternative held must match the declared type even without a "value" attribute: a bound task
// field fetches it with std::get, which throws on a mismatch. That is why INT returns 0 and FLOAT
// 0.0f.
VariableValue defaultValue(VariableType type) {
  switch (type) {
    case VariableType::OBJECT:
      return Ref<SceneObject>();
    case VariableType::FLOAT:
      return 0.0f;
    case VariableType::INT:
      return 0;
    case VariableType::BOOL:
      return false;
    case VariableType::STRING:
      return std::string();
    case VariableType::VEC2:
      return glm::vec2(0.0f);
    case VariableType::VEC3:
      return glm::vec3(0.0f);
  }
  return Ref<SceneObject>();
}

}  // namespace

// Walks the XML document once, checking everything and filling the asset.
class TreeCompiler {
 public:
  // Keeps references only, so all three arguments must outlive the compiler. Use one compiler per
  // asset, since the lists are appended to and not cleared.
  TreeCompiler(TreeAsset& asset, const TaskRegistry& registry, std::string& error)
      : m_asset(asset), m_registry(registry), m_error(error) {}

  bool compileDocument(std::string_view xml) {
    // The elements and attribute texts used below live in this local document and die with it, so
    // whatever the asset keeps has to be copied out.
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
      // ErrorStr repeats the id and the line before its detail ("... Line number=3: XMLElement name=Wait").
      std::string_view detail = doc.ErrorStr() ? doc.ErrorStr() : "";
      if (const auto at = detail.find("Line number="); at != std::string_view::npos) {
        // The search starts at the line number, so a colon earlier in the text is not mistaken for
        // the separator. The example above leaves "XMLElement name=Wait"; with no ": " after the
        // number the detail becomes empty and the message ends at the error name.
        const auto colon = detail.find(": ", at);
        detail = colon == std::string_view::npos ? std::string_view() : detail.substr(colon + 2);
      }
      m_error = fmt::format("{0}:{1}: malformed XML ({2}){3}{4}", m_asset.m_sourceName, doc.ErrorLineNum(),
                            doc.ErrorName(), detail.empty() ? "" : ": ", detail);
      return false;
    }
    const XMLElement* root = nullptr;
    // Comments and the XML declaration may stand around the root; a second element or non-blank
    // text may not.
    for (const XMLNode* n = doc.FirstChild(); n; n = n->NextSibling()) {
      if (const XMLElement* e = n->ToElement()) {
        if (root) return fail(*e, "a tree file holds one <BehaviorTree> element");
        root = e;
      } else if (n->ToText() && !isBlank(n->Value())) {
        return failAt(n->GetLineNum(), "document", "text outside the <BehaviorTree> element");
      }
    }
    if (!root) return failAt(1, "document", "no <BehaviorTree> element");
    if (std::string_view(root->Name()) != "BehaviorTree") {
      return fail(*root, "the top element must be <BehaviorTree>");
    }
    return compileTree(*root);
  }

 private:
  // Returns false so that a check can end with `return fail(...)`. A message reads like:
  // mob.xml:7: <Wait>: missing attribute "seconds".
  bool failAt(int line, std::string_view element, std::string_view message) {
    m_error = fmt::format("{0}:{1}: <{2}>: {3}", m_asset.m_sourceName, line, element, message);
    return false;
  }
  bool fail(const XMLElement& e, std::string_view message) { return failAt(e.GetLineNum(), e.Name(), message); }
  // Reports the attribute's own line, which differs from the element's when a tag is spread over
  // several lines.
  bool failAttribute(const XMLElement& e, const tinyxml2::XMLAttribute& a, std::string_view message) {
    return failAt(a.GetLineNum(), e.Name(),
                  fmt::format("attribute \"{0}\"=\"{1}\": {2}", a.Name(), a.Value(), message));
  }

  // Rejects attributes not in `allowed` (tinyxml2 already rejects repeated ones).
  bool checkAttributes(const XMLElement& e, std::initializer_list<std::string_view> allowed) {
    for (const tinyxml2::XMLAttribute* a = e.FirstAttribute(); a; a = a->Next()) {
      if (std::find(allowed.begin(), allowed.end(), std::string_view(a->Name())) == allowed.end()) {
        std::string known;
        for (std::string_view k : allowed) known += (known.empty() ? "" : ", ") + std::string(k);
        return failAttribute(
            e, *a,
            known.empty() ? "unknown attribute (this node takes none)" : "unknown attribute (known: " + known + ")");
      }
    }
    return true;
  }

  // The element children of `e`; anything else but comments and blank text is an error.
  bool elementChildren(const XMLElement& e, std::vector<const XMLElement*>& out) {
    // Appends to `out` without clearing it, so callers pass an empty vector. The order of the file
    // is kept, and with it the order of a node's children.
    for (const XMLNode* n = e.FirstChild(); n; n = n->NextSibling()) {
      if (const XMLElement* c = n->ToElement()) {
        out.push_back(c);
      } else if (n->ToComment()) {
        continue;
      } else if (n->ToText()) {
        if (!isBlank(n->Value())) return failAt(n->GetLineNum(), e.Name(), "unexpected text");
      } else {
        return failAt(n->GetLineNum(), e.Name(), "unexpected content");
      }
    }
    return true;
  }

  bool compileTree(const XMLElement& root) {
    if (!checkAttributes(root, {"restartWhenComplete"})) return false;
    if (const auto* a = root.FindAttribute("restartWhenComplete")) {
      std::string why;
      // Decodes straight into the asset; without the attribute the asset keeps its own default.
      if (!TaskFieldCodec<bool>::decode(a->Value(), m_asset.m_bRestartWhenComplete, why)) {
        return failAttribute(root, *a, why);
      }
    }
    std::vector<const XMLElement*> children;
    if (!elementChildren(root, children)) return false;
    const XMLElement* variables = nullptr;
    const XMLElement* top = nullptr;
    // Only sorts the children and compiles nothing yet, so <Variables> may stand before or after
    // the root node.
    for (const XMLElement* c : children) {
      if (std::string_view(c->Name()) == "Variables") {
        if (variables) return fail(*c, "a tree has one <Variables> element");
        variables = c;
      } else if (top) {
        return fail(*c, "a tree has exactly one root node; put the nodes under a composite");
      } else {
        top = c;
      }
    }
    // Must come before compileNode: a "$Name" in a task field is resolved at once against the
    // declared variables, and would be reported as undeclared if the list were still empty.
    if (variables && !compileVariables(*variables)) return false;
    if (!top) return fail(root, "the tree has no root node");
    // The top node has depth 1 and no parent; compileAbort relies on the null to refuse
    // lowerPriority there.
    return compileNode(*top, 1, nullptr) >= 0;
  }

  bool compileVariables(const XMLElement& e) {
    if (!checkAttributes(e, {})) return false;
    std::vector<const XMLElement*> children;
    if (!elementChildren(e, children)) return false;
    for (const XMLElement* v : children) {
      if (std::string_view(v->Name()) != "Variable") return fail(*v, "expected <Variable name=\"...\" type=\"...\"/>");
      if (!checkAttributes(*v, {"name", "type", "value"})) return false;
      std::vector<const XMLElement*> inner;
      if (!elementChildren(*v, inner)) return false;
      if (!inner.empty()) return fail(*inner.front(), "a variable has no child elements");
      const char* name = v->Attribute("name");
      const char* type = v->Attribute("type");
      if (!name) return fail(*v, "missing attribute \"name\"");
      if (!type) return fail(*v, "missing attribute \"type\"");
      if (!isVariableName(name)) {
        return failAttribute(*v, *v->FindAttribute("name"), "a variable name is letters, digits and '_'");
      }
      // findVariable returns the first match, so a second declaration of the same name could never
      // be reached by "$Name".
      if (findVariable(m_asset.m_listVariable, name) >= 0) {
        return failAttribute(*v, *v->FindAttribute("name"), "variable declared twice");
      }
      // `t.name` is a string_view, so == compares the characters with `type` and not the pointers.
      const auto* found = std::find_if(std::begin(kVariableTypes), std::end(kVariableTypes),
                                       [&](const VariableTypeName& t) { return t.name == type; });
      if (found == std::end(kVariableTypes)) {
        return failAttribute(*v, *v->FindAttribute("type"),
                             "unknown variable type (Object, Float, Int, Bool, String, Vec2, Vec3)");
      }
      // Starts from the default of the type, which stays when "value" is left out.
      VariableDecl decl{name, found->type, defaultValue(found->type)};
      if (const auto* value = v->FindAttribute("value")) {
        std::string why;
        if (!decodeInitial(found->type, value->Value(), decl.initial, why)) return failAttribute(*v, *value, why);
      }
      // The position in this list becomes the slot index that compiled fields capture, so entries
      // must not be reordered or removed afterwards.
      m_asset.m_listVariable.push_back(std::move(decl));
    }
    return true;
  }

  // The messages fit the ranges used by compileNode: 0 to 0, 1 to 1, and 1 to SIZE_MAX. Another
  // range, such as 2 to 2, would need its own wording.
  bool expectChildren(const XMLElement& e, std::size_t count, std::size_t min, std::size_t max) {
    if (count < min || count > max) {
      if (max == 0) return fail(e, "this node has no children");
      if (min == max) return fail(e, "needs exactly one child node");
      return fail(e, "needs at least one child node");
    }
    return true;
  }

  bool compileTask(const XMLElement& e, TreeNode& node) {
    const TaskType* type = m_registry.find(e.Name());
    if (!type) return fail(e, fmt::format("unknown node or task \"{0}\"", e.Name()));
    // Walks the attributes present, not the fields of the type, so a field left out gets no
    // applier and keeps the value set by the class.
    for (const tinyxml2::XMLAttribute* a = e.FirstAttribute(); a; a = a->Next()) {
      const auto field = type->fields.find(std::string_view(a->Name()));
      if (field == type->fields.end()) {
        std::string known;
        for (const auto& [name, compiler] : type->fields) known += (known.empty() ? "" : ", ") + name;
        return failAttribute(e, *a,
                             known.empty() ? "unknown attribute (this task has no fields)"
                                           : "unknown attribute (fields: " + known + ")");
      }
      FieldApplier applier;
      std::string why;
      // The text is decoded and type-checked once here; the applier only stores or binds the
      // result on each fresh task.
      if (!field->second(a->Value(), m_asset.m_listVariable, applier, why)) return failAttribute(e, *a, why);
      // An object field given as "" succeeds without setting an applier. Storing the empty
      // function would make a later call throw std::bad_function_call.
      if (applier) node.fields.push_back(std::move(applier));
    }
    node.kind = NodeKind::TASK;
    node.taskName = type->name;
    node.conditional = type->conditional;
    node.hooks = type->hooks;
    node.createTask = type->create;
    // Only tasks take a number, in preorder. A Sequence over a task, a Wait and a second task
    // gives the two tasks consecutive slots.
    node.taskSlot = m_asset.m_taskCount++;
    return true;
  }

  // Compiles `e` and its subtree; returns the node's index or -1 with the error set.
  int compileNode(const XMLElement& e, int depth, const NodeKind* parentKind) {
    // Also bounds the recursion of this method, and so its use of the stack.
    if (depth > TreeAsset::kMaxDepth) {
      // The result of fail is dropped on purpose: returned as an int, false would be 0, a valid
      // node index, and the caller would take it for success.
      fail(e, fmt::format("nodes nested deeper than {0} levels", TreeAsset::kMaxDepth));
      return -1;
    }
    const int index = static_cast<int>(m_asset.m_listNode.size());
    // Reserves the place before the children are compiled, so a parent's index is lower than those
    // of its descendants.
    m_asset.m_listNode.emplace_back();
    m_asset.m_listNode.back().line = e.GetLineNum();

    std::vector<const XMLElement*> children;
    if (!elementChildren(e, children)) return -1;

    const std::string_view name = e.Name();
    const auto* builtin =
        std::find_if(std::begin(kBuiltins), std::end(kBuiltins), [&](const Builtin& b) { return b.name == name; });
    // Built as a local and stored at the end: the recursion below grows m_listNode, and a
    // reference into it could dangle after a reallocation.
    TreeNode node;
    node.line = e.GetLineNum();
    if (builtin == std::end(kBuiltins)) {
      // compileTask goes first, so a misspelt composite with children is reported as an unknown
      // node and not as a task that has children.
      if (!compileTask(e, node) || !expectChildren(e, children.size(), 0, 0)) return -1;
    } else {
      node.kind = builtin->kind;
      switch (node.kind) {
        case NodeKind::SEQUENCE:
        case NodeKind::SELECTOR:
          // compileAbort checks only the value and the parent here; whether a child is a condition
          // is known only after the recursion.
          if (!checkAttributes(e, {"abort"}) || !expectChildren(e, children.size(), 1, SIZE_MAX) ||
              !compileAbort(e, node, parentKind)) {
            return -1;
          }
          break;
        case NodeKind::PARALLEL:
          if (!checkAttributes(e, {}) || !expectChildren(e, children.size(), 1, SIZE_MAX)) return -1;
          break;
        case NodeKind::INVERTER:
        case NodeKind::SUCCEEDER:
          if (!checkAttributes(e, {}) || !expectChildren(e, children.size(), 1, 1)) return -1;
          break;
        case NodeKind::REPEAT:
          if (!checkAttributes(e, {"count", "untilFailure"}) || !expectChildren(e, children.size(), 1, 1) ||
              !compileRepeat(e, node)) {
            return -1;
          }
          break;
        case NodeKind::WAIT:
          if (!checkAttributes(e, {"seconds"}) || !expectChildren(e, children.size(), 0, 0) || !compileWait(e, node)) {
            return -1;
          }
          break;
        case NodeKind::TASK:
          break;
      }
    }

    // Collected apart from m_listChildIndex, because each child appends the entries of its own
    // children there during the recursion.
    std::vector<int> childIndex;
    childIndex.reserve(children.size());
    for (const XMLElement* c : children) {
      // The pointer to the local kind is read during the call only.
      const int ci = compileNode(*c, depth + 1, &node.kind);
      if (ci < 0) return -1;
      childIndex.push_back(ci);
    }
    // Works only after the recursion, when the children's finished nodes have replaced their
    // placeholders.
    const auto isCondition = [&](int i) { return m_asset.m_listNode[static_cast<std::size_t>(i)].condition; };
    if (node.kind == NodeKind::TASK) {
      // Being a condition passes up through Inverter and Succeeder, also when they are nested.
      // Repeat and the composites do not pass it on.
      node.condition = node.conditional;
    } else if (node.kind == NodeKind::INVERTER || node.kind == NodeKind::SUCCEEDER) {
      // front() is valid because expectChildren has already required exactly one child.
      node.condition = isCondition(childIndex.front());
    }
    // One condition is enough, at any position among the direct children.
    if (node.abort != AbortType::NONE && std::none_of(childIndex.begin(), childIndex.end(), isCondition)) {
      fail(e, "abort needs a condition among the children (a conditional task, or an Inverter or Succeeder over one)");
      return -1;
    }
    // The entries of one node lie side by side. For a Sequence of an Inverter over a task, then a
    // Wait, the nodes are 0 to 3 in file order. The Inverter appends 2 and the Sequence then
    // appends 1 and 3, giving the list 2, 1, 3; the Sequence has firstChild 1 and childCount 2.
    node.firstChild = static_cast<int>(m_asset.m_listChildIndex.size());
    node.childCount = static_cast<int>(childIndex.size());
    m_asset.m_listChildIndex.insert(m_asset.m_listChildIndex.end(), childIndex.begin(), childIndex.end());
    // One past the last descendant, so index up to subtreeEnd covers the whole subtree. In that
    // example it is 4 for the Sequence, 3 for the Inverter and 4 for the Wait. It has to be read
    // after the recursion and before anything else is added.
    node.subtreeEnd = static_cast<int>(m_asset.m_listNode.size());
    m_asset.m_listNode[static_cast<std::size_t>(index)] = std::move(node);
    return index;
  }

  bool compileAbort(const XMLElement& e, TreeNode& node, const NodeKind* parentKind) {
    const auto* a = e.FindAttribute("abort");
    if (!a) return true;
    const std::string_view v = a->Value();
    if (v == "none") {
      node.abort = AbortType::NONE;
    } else if (v == "self") {
      node.abort = AbortType::SELF;
    } else if (v == "lowerPriority") {
      node.abort = AbortType::LOWER_PRIORITY;
    } else if (v == "both") {
      node.abort = AbortType::BOTH;
    } else {
      return failAttribute(e, *a, "expected none, self, lowerPriority or both");
    }
    const bool lower = node.abort == AbortType::LOWER_PRIORITY || node.abort == AbortType::BOTH;
    // The lowerPriority half works through the parent: compile() sets `recheck` on a Sequence or
    // Selector that has such a child, and on no other kind. "self" needs no parent, so it is
    // accepted on the top node too.
    if (lower && (!parentKind || (*parentKind != NodeKind::SEQUENCE && *parentKind != NodeKind::SELECTOR))) {
      return failAttribute(e, *a, "lowerPriority needs a parent Sequence or Selector");
    }
    return true;
  }

  bool compileRepeat(const XMLElement& e, TreeNode& node) {
    std::string why;
    // "count" is read first so that the test under "untilFailure" sees it, whichever attribute
    // comes first in the file.
    if (const auto* a = e.FindAttribute("count")) {
      if (!TaskFieldCodec<int>::decode(a->Value(), node.repeatCount, why)) return failAttribute(e, *a, why);
      if (node.repeatCount < 1) return failAttribute(e, *a, "the count is at least 1 (leave it out to repeat forever)");
    }
    if (const auto* a = e.FindAttribute("untilFailure")) {
      if (!TaskFieldCodec<bool>::decode(a->Value(), node.untilFailure, why)) return failAttribute(e, *a, why);
      // count="3" with untilFailure="false" is accepted; only "true" conflicts with a count.
      if (node.untilFailure && node.repeatCount > 0) {
        return failAttribute(e, *a, "count and untilFailure cannot be combined");
      }
    }
    return true;
  }

  bool compileWait(const XMLElement& e, TreeNode& node) {
    const auto* a = e.FindAttribute("seconds");
    if (!a) return fail(e, "missing attribute \"seconds\"");
    std::string why;
    if (!TaskFieldCodec<double>::decode(a->Value(), node.seconds, why)) return failAttribute(e, *a, why);
    // Zero is accepted. parseFloat has already refused NaN and infinity, so this one comparison
    // leaves a finite wait.
    if (node.seconds < 0.0) return failAttribute(e, *a, "the wait cannot be negative");
    return true;
  }

  // Filled in place, so it is half built after a failure; compile() then drops it.
  TreeAsset& m_asset;
  const TaskRegistry& m_registry;
  // Written only on failure, so success is judged by the returned pointer and not by this text.
  std::string& m_error;
};

std::shared_ptr<const TreeAsset> TreeAsset::compile(std::string_view xml, std::string_view sourceName,
                                                    const TaskRegistry& registry, std::string& error) {
  // Writable only inside this function; callers receive it as const, so the flags below must be
  // set before the return.
  auto asset = std::make_shared<TreeAsset>();
  asset->m_sourceName = std::string(sourceName);
  TreeCompiler compiler(*asset, registry, error);
  if (!compiler.compileDocument(xml)) return nullptr;
  std::vector<TreeNode>& nodes = asset->m_listNode;
  for (TreeNode& node : nodes) {
    if (node.kind == NodeKind::TASK) {
      // True for a conditional whose type overrides neither onStart nor onEnd, which leaves
      // onUpdate as its only work when ticked. The abort hook is not tested, as Running from a
      // conditional counts as Failure and leaves nothing to interrupt.
      node.quickCondition = node.conditional && !node.hooks.start && !node.hooks.end;
    } else if (node.kind == NodeKind::SEQUENCE || node.kind == NodeKind::SELECTOR) {
      // A composite is rechecked for its own self or both, or for a direct child with
      // lowerPriority or both. A Selector without "abort" over a Sequence with
      // abort="lowerPriority" therefore gets true, while that Sequence, if its children are all
      // tasks, stays false.
      node.recheck = node.abort == AbortType::SELF || node.abort == AbortType::BOTH;
      // Stops at the first child that settles it, and is skipped when the node's own abort type
      // already did.
      for (int i = 0; i < node.childCount && !node.recheck; ++i) {
        const AbortType abort = nodes[static_cast<std::size_t>(asset->child(node, i))].abort;
        node.recheck = abort == AbortType::LOWER_PRIORITY || abort == AbortType::BOTH;
      }
    }
  }
  return asset;
}

}  // namespace cg::platform
