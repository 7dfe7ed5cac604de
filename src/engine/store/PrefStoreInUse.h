// Thrown by PrefStore::open when another running process holds the store's lock: the second game
// on one data folder is refused instead of overwriting the first one's saves. It is a DataError,
// so a caller that turns bad input into exit status 2 and a message does the same with this one.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/scene/Reflect.h"

namespace snap {

class PrefStoreInUse : public DataError {
  public:
    PrefStoreInUse(const std::filesystem::path& store, const std::filesystem::path& lockFile)
        : DataError(store.string(), "", "in use"),
          message_(folderOf(store) + ": this data folder is in use by another running game (" +
                   lockFile.filename().string() +
                   " in it is locked); quit that game first or use another data folder") {}
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    static std::string folderOf(const std::filesystem::path& store) {
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(store, ec);
        return (ec ? store : absolute).parent_path().lexically_normal().string();
    }
    std::string message_;
};

}  // namespace snap
