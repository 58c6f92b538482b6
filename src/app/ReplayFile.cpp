/*
 * Writes a recorded run as lines of text and reads such text back into a ReplayScript. A replay is
 * a header in a fixed order, then command and time-step lines whose frames never fall, then one
 * "end" line. The format functions and writeReplayCommand produce these pieces, and Parser takes
 * them in the same order in a single pass, stopping at the first line that breaks a rule. Both
 * directions share the tables kSources and kKinds, so a name changed there changes for writing and
 * reading alike, and older replays that use it no longer parse.
 */
#include "app/ReplayFile.h"

#include "persist/Base64.h"

#include <array>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <system_error>

namespace cg::app {

namespace {

using Kind = PlayerCommand::Kind;

// 256 MiB (268435456 bytes), tested before the whole file is loaded into one string.
constexpr std::uintmax_t kMaxFileBytes = 256ull << 20;

struct SourceText {
  CommandSource source;
  std::string_view name;
};
// Names must be unique and free of spaces, since a line is split at spaces and the name is looked
// up as one word.
constexpr std::array<SourceText, 8> kSources = {{{CommandSource::INPUT, "input"},
                                                 {CommandSource::KEYBOARD, "keys"},
                                                 {CommandSource::STICK, "stick"},
                                                 {CommandSource::ATTACK_BUTTON, "attack-button"},
                                                 {CommandSource::SKILL_BUTTON, "skill-button"},
                                                 {CommandSource::STAND_IN, "stand-in"},
                                                 {CommandSource::PAUSE_KEYS, "pause-keys"},
                                                 {CommandSource::FOCUS, "focus"}}};

struct KindText {
  Kind kind;
  std::string_view name;
  int vectors;  // 1: two numbers follow; 0: nothing; -1: a path
};
// The last column fixes both what writeReplayCommand appends and how many words Parser::command
// demands, so a new kind needs only the right number here if it fits one of the three shapes.
constexpr std::array<KindText, 12> kKinds = {{{Kind::MOVE, "move", 1},
                                             {Kind::STOP, "stop", 0},
                                             {Kind::ATTACK, "attack", 0},
                                             {Kind::SKILL, "skill", 0},
                                             {Kind::AIM_AT, "aim", 1},
                                             {Kind::PUT_PROPS, "put-props", 0},
                                             {Kind::RECOVER_PROPS, "recover-props", 0},
                                             {Kind::CLICK, "click", -1},
                                             {Kind::DRAW, "draw", 0},
                                             {Kind::PAUSE, "pause", 0},
                                             {Kind::RESUME, "resume", 0},
                                             {Kind::BACK, "back", 0}}};

const KindText* kindText(Kind kind) {
  for (const KindText& k : kKinds) {
    if (k.kind == kind) return &k;
  }
  return nullptr;
}

/// A float written so that reading it back gives the same bits.
int formatFloat(char* out, std::size_t size, float value) {
  // Nine significant digits are enough to tell any two floats apart: 0.1f becomes 0.100000001,
  // which reads back as the same float, while "0.1" would hide how it is stored.
  return std::snprintf(out, size, "%.9g", static_cast<double>(value));
}

/// The words of a line, split at single spaces.
struct Words {
  // Views into the line, valid only as long as the parsed text is.
  std::vector<std::string_view> list;
  bool split(std::string_view line) {
    list.clear();
    std::size_t begin = 0;
    while (true) {
      const std::size_t end = line.find(' ', begin);
      const std::string_view word = line.substr(begin, end == std::string_view::npos ? line.npos : end - begin);
      // An empty word comes from a leading, trailing or doubled space, or from an empty line.
      // Refusing it also means a successful split leaves at least one word, so callers may read
      // list[0] unchecked.
      if (word.empty()) return false;
      list.push_back(word);
      if (end == std::string_view::npos) return true;
      begin = end + 1;
    }
  }
};

// Twenty characters fit the longest 64-bit values, signed with the minus or unsigned. A number too
// large for T fails through ec, and so does a minus sign when T is unsigned.
template <typename T>
bool parseInteger(std::string_view word, T& value) {
  if (word.empty() || word.size() > 20 || word[0] == '+') return false;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up: "12x" parses as 12 but stops at the x and is refused.
  return ec == std::errc() && end == word.data() + word.size();
}

/// A finite decimal number: digits, one point, an exponent; nothing else.
bool parseFloat(std::string_view word, float& value) {
  // The limit of 40 keeps the copy and its terminator inside the 48 bytes below. The copy is
  // needed because strtof wants a terminated string and a view into the line has none.
  if (word.empty() || word.size() > 40) return false;
  for (const char c : word) {
    // strtof would also take "inf", "nan", hexadecimal and leading blanks; this filter leaves only
    // plain decimal characters.
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  }
  char text[48];
  std::memcpy(text, word.data(), word.size());
  text[word.size()] = '\0';
  char* end = nullptr;
  errno = 0;
  value = std::strtof(text, &end);
  // Catches what the filter lets through: "1-2" stops early, and "1e99" overflows and sets errno,
  // which is why errno is cleared before the call.
  return end == text + word.size() && errno == 0 && std::isfinite(value);
}

// Reads one text once. A step that fails stores its reason in m_why and returns false, which each
// caller passes straight up to run; the script then keeps whatever was filled in before the bad
// line.
class Parser {
 public:
  Parser(std::string_view text, std::string_view name, ReplayScript& script)
      : m_text(text), m_name(name), m_script(script) {}

  bool run(std::string& error) {
    if (!header() || !body()) {
      // m_line counts from 1 and stands at the line being read when the step failed.
      error = std::string(m_name) + " line " + std::to_string(m_line) + ": " + m_why;
      return false;
    }
    return true;
  }

 private:
  // Returns false so that a check can store its reason and leave in one statement.
  bool fail(std::string why) {
    m_why = std::move(why);
    return false;
  }

  /// The next line into m_words; false at the end of the text or on a bad line.
  bool next(bool& atEnd) {
    // The two ways to return false differ: at the end of the text atEnd is true and m_why is
    // untouched, so the caller must judge it; on a bad line m_why is already set.
    atEnd = m_pos >= m_text.size();
    if (atEnd) return false;
    ++m_line;
    const std::size_t end = m_text.find('\n', m_pos);
    // Even the last line needs its newline, so a write broken off in the middle of a line cannot
    // pass for a shorter valid one.
    if (end == std::string_view::npos) return fail("the line has no end (the file was cut short)");
    const std::string_view line = m_text.substr(m_pos, end - m_pos);
    m_pos = end + 1;
    if (line.size() > ReplayLimits::c_maxLineBytes) return fail("the line is too long");
    for (const char c : line) {
      // This also refuses tabs and the carriage return of Windows line ends. The cast keeps bytes
      // from 0x80 up, as in UTF-8 text, from counting as negative where char is signed.
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return fail("the line holds a control character");
    }
    if (!m_words.split(line)) return fail("words must be parted by single spaces: \"" + clip(line) + "\"");
    return true;
  }

  bool expectLine(std::string_view what) {
    bool atEnd = false;
    if (next(atEnd)) return true;
    if (atEnd) {
      // next did not count a line here, so the error points to the one that should have followed.
      ++m_line;
      return fail("the file ends before its " + std::string(what));
    }
    return false;
  }

  static std::string clip(std::string_view text) {
    return text.size() <= 60 ? std::string(text) : std::string(text.substr(0, 60)) + "...";
  }

  /// A line "key value" with exactly `count` values after the key.
  bool keyed(std::string_view key, std::size_t count) {
    if (!expectLine("\"" + std::string(key) + "\" line")) return false;
    if (m_words.list[0] != key) return fail("expected \"" + std::string(key) + "\", found \"" + clip(m_words.list[0]) + "\"");
    if (m_words.list.size() != count + 1) {
      return fail("\"" + std::string(key) + "\" takes " + std::to_string(count) + " value(s)");
    }
    return true;
  }

  bool flag(std::string_view key, bool& value) {
    if (!keyed(key, 1)) return false;
    const std::string_view word = m_words.list[1];
    if (word != "0" && word != "1") return fail("\"" + std::string(key) + "\" is 0 or 1, not \"" + clip(word) + "\"");
    value = word == "1";
    return true;
  }

  // The order of the calls is the order in which formatReplayHeader writes, so the two must change
  // together. The version is tested before any other field, so a file in another format is
  // reported as that and not as a bad line further down.
  bool header() {
    ReplayHeader& h = m_script.header;
    if (!expectLine("first line")) return false;
    if (m_words.list.size() != 2 || m_words.list[0] != ReplayHeader::c_magic) {
      return fail("this is not a replay file (the first line must be \"" + std::string(ReplayHeader::c_magic) + " " +
                  std::to_string(ReplayHeader::c_version) + "\")");
    }
    int version = 0;
    if (!parseInteger(m_words.list[1], version) || version != ReplayHeader::c_version) {
      return fail("replay format version " + clip(m_words.list[1]) + " is not the one this game reads (" +
                  std::to_string(ReplayHeader::c_version) + ")");
    }
    if (!keyed("game", 1)) return false;
    h.game = std::string(m_words.list[1]);
    if (!keyed("content", 1)) return false;
    h.content = std::string(m_words.list[1]);
    if (!keyed("seed", 1)) return false;
    // There is no range test because parseInteger already fails on a number that does not fit the
    // type of h.seed.
    if (!parseInteger(m_words.list[1], h.seed)) return fail("the seed is a whole number from 0 to 4294967295");
    if (!flag("touch", h.touch) || !flag("stand-in", h.standIn)) return false;
    if (!keyed("start-level", 1)) return false;
    if (!parseInteger(m_words.list[1], h.startLevel) || h.startLevel < 1 || h.startLevel > 30) {
      return fail("the start level is from 1 to 30");
    }
    if (!runner()) return false;
    if (!keyed("delta", 1)) return false;
    if (!delta(m_words.list[1], h.delta)) return false;
    return store();
  }

  // A "-" leaves the optional value unset: "runner watches - -" has neither a level count nor a
  // kill time.
  bool runner() {
    ReplayRunner& r = m_script.header.runner;
    if (!keyed("runner", 3)) return false;
    r.mode = std::string(m_words.list[1]);
    if (r.mode != "none" && r.mode != "starts" && r.mode != "watches") {
      return fail("the runner is none, starts or watches, not \"" + clip(r.mode) + "\"");
    }
    if (m_words.list[2] != "-") {
      int levels = 0;
      if (!parseInteger(m_words.list[2], levels) || levels < 1 || levels > 30) {
        return fail("the runner's levels are from 1 to 30, or -");
      }
      r.levels = levels;
    }
    if (m_words.list[3] != "-") {
      float seconds = 0.0f;
      if (!parseFloat(m_words.list[3], seconds) || seconds < 0.0f || seconds > 3600.0f) {
        return fail("the runner's mob kill time is from 0 to 3600 seconds, or -");
      }
      r.killMobsAfter = seconds;
    }
    return true;
  }

  bool delta(std::string_view word, float& value) {
    // Used for the header's step and for "delta" lines in the body. Zero is refused along with
    // negative steps.
    if (!parseFloat(word, value) || !(value > 0.0f) || value > ReplayLimits::c_maxDelta) {
      return fail("a time step is a number of seconds above 0 and at most 3600, not \"" + clip(word) + "\"");
    }
    return true;
  }

  // The row count comes first and must match exactly: with a row too few, the "frames" line is
  // read as a row and refused; with one too many, the surplus row stands where "frames" is
  // expected.
  bool store() {
    if (!keyed("store", 1)) return false;
    std::size_t rows = 0;
    if (!parseInteger(m_words.list[1], rows) || rows > ReplayLimits::c_maxStoreRows) {
      return fail("the store holds from 0 to " + std::to_string(ReplayLimits::c_maxStoreRows) + " rows");
    }
    std::string key;
    std::string value;
    for (std::size_t i = 0; i < rows; ++i) {
      if (!expectLine("store row")) return false;
      const auto& w = m_words.list;
      if (w.size() != 3 || (w[0] != "s" && w[0] != "i")) return fail("a store row is \"s KEY TEXT\" or \"i KEY NUMBER\"");
      // The length is tested before decoding. Base64 grows text by a third, 30 bytes to 40
      // characters, so twice the key limit leaves ample room for a valid key.
      if (w[1].size() > ReplayLimits::c_maxKeyBytes * 2 || !base64::decode(w[1], key) || key.empty()) {
        return fail("the row's key is not Base64 of a key");
      }
      if (w[0] == "s") {
        // An empty text would encode to an empty word, which the splitting refuses, so it is
        // written as "-".
        if (w[2] == "-") {
          value.clear();
        } else if (!base64::decode(w[2], value) || value.empty()) {
          return fail("the row's text is not Base64 (or - when empty)");
        }
        m_script.header.store.emplace_back(key, value);
      } else {
        std::int64_t number = 0;
        if (!parseInteger(w[2], number)) return fail("the row's value is not a whole number");
        m_script.header.store.emplace_back(key, number);
      }
    }
    if (!keyed("frames", 0)) return false;
    // The "frames" line is counted too, so this is 11 plus the number of rows.
    m_script.headerLines = m_line;
    return true;
  }

  // Leaves with success only through the "end" line; running out of text before it is an error, so
  // a recording that was broken off is not taken as complete.
  bool body() {
    std::uint64_t lastFrame = 0;
    while (true) {
      bool atEnd = false;
      if (!next(atEnd)) {
        if (!atEnd) return false;
        ++m_line;
        return fail("the file ends without its \"end\" line (the recording was cut short)");
      }
      const auto& w = m_words.list;
      if (w[0] == "end") return end(lastFrame);
      // Tested after the "end" line is recognised, so a script with exactly c_maxEntries entries
      // can still be closed.
      if (m_script.entries.size() >= ReplayLimits::c_maxEntries) return fail("too many commands");
      ReplayEntry entry;
      entry.line = m_line;
      if (!parseInteger(w[0], entry.frame) || entry.frame < 1 || entry.frame > ReplayLimits::c_maxFrames) {
        return fail("a command line starts with its frame, a whole number from 1, not \"" + clip(w[0]) + "\"");
      }
      // Equal frames are allowed, and their entries keep the order of the file: 7, 7, 9 passes,
      // while 7, 6 fails.
      if (entry.frame < lastFrame) {
        return fail("frame " + std::to_string(entry.frame) + " comes after frame " + std::to_string(lastFrame) +
                    ": frames never go back");
      }
      lastFrame = entry.frame;
      if (w.size() < 2) return fail("the frame is followed by nothing");
      // "delta" stands where a command has its source, so it must be tested before command looks
      // the word up, and no source may take that name.
      if (w[1] == "delta") {
        if (w.size() != 3) return fail("\"delta\" takes one value");
        entry.bDelta = true;
        if (!delta(w[2], entry.delta)) return false;
      } else if (!command(entry)) {
        return false;
      }
      m_script.entries.push_back(std::move(entry));
    }
  }

  bool command(ReplayEntry& entry) {
    const auto& w = m_words.list;
    const std::optional<CommandSource> source = sourceFromName(w[1]);
    if (!source) return fail("unknown command source \"" + clip(w[1]) + "\"");
    entry.source = *source;
    if (w.size() < 3) return fail("the source is followed by no command");
    const KindText* kind = nullptr;
    for (const KindText& k : kKinds) {
      if (k.name == w[2]) kind = &k;
    }
    if (!kind) return fail("unknown command \"" + clip(w[2]) + "\"");
    entry.command.kind = kind->kind;
    // Counts the words after frame, source and kind: "12 keys move 0.5 -1" needs 3 + 2, a click 3
    // + 1, a stop just 3.
    const std::size_t values = kind->vectors == 1 ? 2 : (kind->vectors == -1 ? 1 : 0);
    if (w.size() != 3 + values) {
      return fail("\"" + std::string(kind->name) + "\" takes " + std::to_string(values) + " value(s)");
    }
    if (kind->vectors == 1 && (!parseFloat(w[3], entry.command.vec.x) || !parseFloat(w[4], entry.command.vec.y))) {
      return fail("\"" + std::string(kind->name) + "\" takes two finite numbers");
    }
    // The path is a single word; a space in it would already have failed the count above.
    if (kind->vectors == -1) {
      if (w[3].size() > ReplayLimits::c_maxPathBytes) return fail("the button's path is too long");
      entry.command.path = std::string(w[3]);
    }
    return true;
  }

  bool end(std::uint64_t lastFrame) {
    const auto& w = m_words.list;
    if (w.size() != 3) return fail("\"end\" takes the last frame and why the run stopped");
    if (!parseInteger(w[1], m_script.endFrame) || m_script.endFrame > ReplayLimits::c_maxFrames) {
      return fail("the last frame is a whole number");
    }
    // The run may go on after its last command, so a later end frame is fine, and without commands
    // it may even be 0.
    if (m_script.endFrame < lastFrame) return fail("the last frame comes before a command's frame");
    if (w[2] != "frames" && w[2] != "quit") return fail("the run stopped for \"frames\" or \"quit\"");
    m_script.endReason = std::string(w[2]);
    bool atEnd = false;
    // Here the end of the text is the good case: next returns false with atEnd true. A malformed
    // line after "end" also returns false, but with atEnd false and its own reason stored.
    if (next(atEnd)) return fail("nothing may follow the \"end\" line");
    return atEnd;
  }

  std::string_view m_text;
  std::string_view m_name;
  ReplayScript& m_script;
  std::size_t m_pos = 0;
  std::size_t m_line = 0;
  Words m_words;
  std::string m_why;
};

}  // namespace

std::string_view sourceName(CommandSource source) {
  for (const SourceText& s : kSources) {
    if (s.source == source) return s.name;
  }
  // This word is not in the table, so sourceFromName does not accept it back.
  return "none";
}

std::optional<CommandSource> sourceFromName(std::string_view name) {
  for (const SourceText& s : kSources) {
    if (s.name == name) return s.source;
  }
  return std::nullopt;
}

// The game, the content and the runner's mode are written as they are and must each be one
// non-empty word, because the parser expects an exact number of words. Store keys and texts go
// through Base64, so they may hold spaces and line breaks.
std::string formatReplayHeader(const ReplayHeader& h) {
  char number[32];
  std::string out;
  out += std::string(ReplayHeader::c_magic) + " " + std::to_string(ReplayHeader::c_version) + "\n";
  out += "game " + h.game + "\n";
  out += "content " + h.content + "\n";
  out += "seed " + std::to_string(h.seed) + "\n";
  out += std::string("touch ") + (h.touch ? "1" : "0") + "\n";
  out += std::string("stand-in ") + (h.standIn ? "1" : "0") + "\n";
  out += "start-level " + std::to_string(h.startLevel) + "\n";
  out += "runner " + h.runner.mode + " " + (h.runner.levels ? std::to_string(*h.runner.levels) : "-") + " ";
  if (h.runner.killMobsAfter) {
    formatFloat(number, sizeof number, *h.runner.killMobsAfter);
    out += number;
  } else {
    out += "-";
  }
  formatFloat(number, sizeof number, h.delta);
  // The leading newline closes the runner line, which both branches above leave open.
  out += std::string("\ndelta ") + number + "\n";
  out += "store " + std::to_string(h.store.size()) + "\n";
  for (const auto& [key, value] : h.store) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      out += "s " + base64::encode(key) + " " + (text->empty() ? std::string("-") : base64::encode(*text)) + "\n";
    } else {
      out += "i " + base64::encode(key) + " " + std::to_string(std::get<std::int64_t>(value)) + "\n";
    }
  }
  out += "frames\n";
  return out;
}

void writeReplayCommand(std::ostream& out, std::uint64_t frame, CommandSource source, const PlayerCommand& command) {
  const KindText* kind = kindText(command.kind);
  char line[160];
  // The names are string views with no promised terminator, so their lengths are passed along.
  int n = std::snprintf(line, sizeof line, "%llu %.*s %.*s", static_cast<unsigned long long>(frame),
                        static_cast<int>(sourceName(source).size()), sourceName(source).data(),
                        static_cast<int>(kind->name.size()), kind->name.data());
  if (kind->vectors == 1) {
    char x[32], y[32];
    formatFloat(x, sizeof x, command.vec.x);
    formatFloat(y, sizeof y, command.vec.y);
    n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), " %s %s", x, y);
  }
  out.write(line, n);
  // The path goes straight to the stream because its length is not bounded by the line buffer.
  if (kind->vectors == -1) out << ' ' << command.path;
  out << '\n';
}

// Writes into the caller's buffer and returns the length without the terminator, cut to size - 1
// if it did not fit, so size must be at least 1. Frame 12 with 0.5 gives "12 delta 0.5" and
// returns 12. No newline is added; the caller must, or the parser refuses the line.
std::size_t formatReplayDelta(std::uint64_t frame, float delta, char* out, std::size_t size) {
  char value[32];
  formatFloat(value, sizeof value, delta);
  const int n = std::snprintf(out, size, "%llu delta %s", static_cast<unsigned long long>(frame), value);
  return n < 0 ? 0 : std::min(static_cast<std::size_t>(n), size - 1);
}

// Without a newline as well. The reason must be "frames" or "quit" to be read back.
std::string formatReplayEnd(std::uint64_t frames, std::string_view reason) {
  return "end " + std::to_string(frames) + " " + std::string(reason);
}

bool parseReplay(std::string_view text, std::string_view name, ReplayScript& script, std::string& error) {
  // Clears what an earlier parse left, since the parser only appends to the store and the entries.
  script = ReplayScript{};
  return Parser(text, name, script).run(error);
}

bool readReplayFile(const std::filesystem::path& file, ReplayScript& script, std::string& error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // The size query can succeed on something other than a regular file, so the type is tested as
  // well.
  if (ec || !std::filesystem::is_regular_file(file, ec)) {
    error = "cannot read the replay " + file.string() + ": it is not a readable file";
    return false;
  }
  if (size > kMaxFileBytes) {
    error = "cannot read the replay " + file.string() + ": it is larger than a replay can be";
    return false;
  }
  // Binary, so that the bytes read match the size asked for above and line ends reach the parser
  // unchanged.
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  // Fails if the file has become shorter since its size was taken. An empty file passes, and the
  // parser then reports the missing first line.
  if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
    error = "cannot read the replay " + file.string();
    return false;
  }
  return parseReplay(text, file.string(), script, error);
}

}  // namespace cg::app
