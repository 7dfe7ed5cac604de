#include "engine/scene/JsonFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <vector>

namespace snap {
namespace {

// Messages must stay printable: bytes outside printable ASCII become '?'.
std::string printable(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return out;
}

std::string pointerPart(const std::string& key) {
    std::string out;
    for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return out;
}

// A first pass over the text that builds nothing: it follows the JSON path of each value so
// that a refusal can name it, and stops at the first value nested too deep.
class JsonChecker {
  public:
    bool null() { return scalar(); }
    bool boolean(bool) { return scalar(); }
    bool number_integer(Json::number_integer_t) { return scalar(); }
    bool number_unsigned(Json::number_unsigned_t) { return scalar(); }
    bool number_float(Json::number_float_t, const std::string&) { return scalar(); }
    bool string(std::string&) { return scalar(); }
    bool binary(Json::binary_t&) { return scalar(); }
    bool start_object(std::size_t) { return open(false); }
    bool start_array(std::size_t) { return open(true); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string& k) {
        stack_.back().key = k;
        return true;
    }

    bool parse_error(std::size_t, const std::string& token, const Json::exception& e) {
        path_ = pathHere(true);
        std::string what = e.what();
        if (e.id == 406)
            expected_ = "expected a number a double can hold, found " + printable(token);
        else if (what.find("UTF-8") != std::string::npos || what.find("surrogate") != std::string::npos)
            expected_ = "expected text in valid UTF-8 (" + printable(what) + ")";
        else
            expected_ = "expected valid JSON (" + printable(what) + ")";
        return false;
    }

    const std::string& path() const { return path_; }
    const std::string& expected() const { return expected_; }

  private:
    struct Level {
        bool array;
        size_t next = 0;   // lists: index of the next element
        std::string key;   // objects: the key of the value being read
        std::string name;  // this container's own part of the path
    };

    std::string slot() const {
        if (stack_.empty()) return "";
        const Level& top = stack_.back();
        return top.array ? std::to_string(top.next) : pointerPart(top.key);
    }
    // A value was read: the next one sits at the next index, or under a key not yet read.
    void consumeSlot() {
        if (stack_.empty()) return;
        if (stack_.back().array)
            ++stack_.back().next;
        else
            stack_.back().key.clear();
    }
    bool scalar() {
        consumeSlot();
        return true;
    }
    bool open(bool array) {
        std::string name = slot();
        consumeSlot();
        stack_.push_back({array, 0, "", std::move(name)});
        if (stack_.size() <= static_cast<size_t>(kMaxJsonDepth)) return true;
        path_ = pathHere(false);
        expected_ = "expected objects and lists nested at most " + std::to_string(kMaxJsonDepth) + " deep";
        return false;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    // The path of the container on top (and of the value being read in it); very deep paths
    // keep their start and end only.
    std::string pathHere(bool withSlot) const {
        std::vector<std::string> parts;
        for (size_t i = 1; i < stack_.size(); ++i) parts.push_back(stack_[i].name);
        if (withSlot && !stack_.empty() && (stack_.back().array || !stack_.back().key.empty()))
            parts.push_back(slot());
        constexpr size_t kHead = 6, kTail = 2;
        std::string out;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (parts.size() > kHead + kTail + 1 && i == kHead) {
                out += "/... (" + std::to_string(parts.size() - kHead - kTail) + " more)";
                i = parts.size() - kTail - 1;
                continue;
            }
            out.push_back('/');
            out.append(printable(parts[i]));
        }
        return out;
    }

    std::vector<Level> stack_;
    std::string path_;
    std::string expected_;
};

}  // namespace

Json parseJsonText(const std::string& text, const std::string& nameForMessages) {
    JsonChecker checker;
    if (!Json::sax_parse(text, &checker))
        throw DataError(nameForMessages, checker.path(), checker.expected());
    // The checked text is within every limit, so this pass cannot fail.
    return Json::parse(text);
}

Json readJsonFile(const std::filesystem::path& file, const std::string& nameForMessages) {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status))
        throw DataError(nameForMessages, "", "expected a readable file at " + file.string() + ", found none");
    if (std::filesystem::is_directory(status))
        throw DataError(nameForMessages, "", "expected a file at " + file.string() + ", found a folder");
    if (!std::filesystem::is_regular_file(status))
        throw DataError(nameForMessages, "", "expected a regular file at " + file.string());
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    if (in) ss << in.rdbuf();
    if (!in || in.bad()) throw DataError(nameForMessages, "", "expected a readable file at " + file.string());
    return parseJsonText(ss.str(), nameForMessages);
}

}  // namespace snap
