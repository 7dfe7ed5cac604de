#include "engine/store/StorePages.h"

#include <cstring>
#include <optional>
#include <set>

namespace snap::store {
namespace {

constexpr std::string_view kMagic{"SQLite format 3\0", 16};
constexpr size_t kFileHeaderSize = 100;
constexpr size_t kDefaultPageSize = 4096;
constexpr size_t kMinPageSize = 512;
constexpr size_t kMaxPageSize = 65536;
constexpr uint8_t kTableLeafPage = 0x0d;
constexpr size_t kLeafHeaderSize = 8;
constexpr size_t kMaxVarint = 9;

uint32_t readBe(std::string_view bytes, size_t at, size_t width) {
    uint32_t v = 0;
    for (size_t i = 0; i < width; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

// SQLite's variable-length integer at `at`; advances `at`. Null when it runs past `end`.
std::optional<uint64_t> readVarint(std::string_view bytes, size_t& at, size_t end) {
    uint64_t v = 0;
    for (size_t i = 0; i < kMaxVarint; ++i) {
        if (at >= end) return std::nullopt;
        const auto byte = static_cast<uint8_t>(bytes[at++]);
        if (i == kMaxVarint - 1) return (v << 8) | byte;
        v = (v << 7) | (byte & 0x7f);
        if ((byte & 0x80) == 0) return v;
    }
    return v;
}

// The file as pages of one size, each with its usable bytes (the rest is reserved).
struct Layout {
    std::string_view file;
    size_t pageSize = kDefaultPageSize;
    size_t usable = kDefaultPageSize;
    // The header's free list is trusted only when the header is recognisably SQLite's.
    bool headerSound = false;

    Layout(std::string_view f, size_t size, size_t reserved)
        : file(f), pageSize(size), usable(size - reserved) {
        headerSound = file.size() >= kFileHeaderSize && file.substr(0, kMagic.size()) == kMagic;
    }

    // What the header says; null when its page size or reserved bytes cannot be right.
    static std::optional<Layout> fromHeader(std::string_view file) {
        if (file.size() < kFileHeaderSize || file.substr(0, kMagic.size()) != kMagic) return std::nullopt;
        size_t size = readBe(file, 16, 2);
        if (size == 1) size = 65536;
        if (size < kMinPageSize || size > kMaxPageSize || (size & (size - 1)) != 0) return std::nullopt;
        const size_t reserved = static_cast<uint8_t>(file[20]);
        if (size - reserved < 480) return std::nullopt;
        return Layout(file, size, reserved);
    }
    // A last page cut short by a truncation still counts: its cells may be whole.
    size_t pageCount() const { return (file.size() + pageSize - 1) / pageSize; }
    // Page `n` (from 1), cut to its usable bytes (or the end of the file); empty past the end.
    std::string_view page(uint64_t n) const {
        if (n == 0 || n > pageCount()) return {};
        return file.substr(static_cast<size_t>(n - 1) * pageSize, usable);
    }
};

// Pages on the free list hold rows deleted or replaced since: they must not come back.
std::set<uint64_t> freePages(const Layout& layout) {
    std::set<uint64_t> pages;
    if (!layout.headerSound) return pages;
    for (uint64_t trunk = readBe(layout.file, 32, 4); trunk != 0 && !pages.count(trunk);) {
        std::string_view page = layout.page(trunk);
        // A trunk starts with the next trunk's number, whose high byte is 0 in any file under 16M
        // pages: anything else is a damaged pointer, which must not hide live pages.
        if (page.size() < 8 || page[0] != 0) break;
        pages.insert(trunk);
        const size_t leaves = readBe(page, 4, 4);
        for (size_t i = 0; i < leaves && 8 + 4 * i + 4 <= page.size(); ++i)
            pages.insert(readBe(page, 8 + 4 * i, 4));
        trunk = readBe(page, 0, 4);
    }
    return pages;
}

// A cell's whole payload: its local part and the overflow chain after it. Null when broken.
std::optional<std::string> readPayload(const Layout& layout, std::string_view page, size_t at,
                                       uint64_t size) {
    const size_t u = layout.usable;
    const size_t maxLocal = u - 35;
    const size_t minLocal = (u - 12) * 32 / 255 - 23;
    size_t local = size;
    if (size > maxLocal) {
        const size_t k = minLocal + (size - minLocal) % (u - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    const size_t overflowField = size > maxLocal ? 4 : 0;
    if (at + local + overflowField > page.size()) return std::nullopt;
    std::string payload(page.substr(at, local));
    if (!overflowField) return payload;
    std::set<uint64_t> seen;
    for (uint64_t next = readBe(page, at + local, 4); payload.size() < size;) {
        std::string_view overflow = layout.page(next);
        if (overflow.size() < 4 || !seen.insert(next).second) return std::nullopt;
        const size_t take = std::min<size_t>(overflow.size() - 4, size - payload.size());
        payload.append(overflow.substr(4, take));
        next = readBe(overflow, 0, 4);
    }
    return payload;
}

// One column's bytes by its serial type; false when the type is reserved or the body too short.
bool readColumn(std::string_view record, uint64_t serial, size_t& at, StoredColumn& out) {
    static constexpr size_t kIntWidths[] = {0, 1, 2, 3, 4, 6, 8};
    if (serial == 10 || serial == 11) return false;
    if (serial == 0) {
        out.type = StoredColumn::Type::Null;
        return true;
    }
    if (serial == 8 || serial == 9) {
        out.type = StoredColumn::Type::Integer;
        out.integer = serial == 9 ? 1 : 0;
        return true;
    }
    const size_t width = serial <= 6 ? kIntWidths[serial] : serial == 7 ? 8 : (serial - 12) / 2;
    if (at + width > record.size()) return false;
    if (serial <= 7) {
        uint64_t raw = 0;
        for (size_t i = 0; i < width; ++i) raw = (raw << 8) | static_cast<uint8_t>(record[at + i]);
        if (serial == 7) {
            out.type = StoredColumn::Type::Real;
            std::memcpy(&out.real, &raw, sizeof raw);
        } else {
            // Sign-extend from the stored width.
            const unsigned shift = static_cast<unsigned>(64 - 8 * width);
            out.type = StoredColumn::Type::Integer;
            out.integer = static_cast<int64_t>(raw << shift) >> shift;
        }
    } else {
        out.type = serial % 2 ? StoredColumn::Type::Text : StoredColumn::Type::Blob;
        out.bytes.assign(record.substr(at, width));
    }
    at += width;
    return true;
}

// A record of exactly three columns with a text key; null for any other record or a broken one.
std::optional<StoredRow> readRecord(std::string_view record) {
    size_t at = 0;
    const std::optional<uint64_t> headerSize = readVarint(record, at, record.size());
    if (!headerSize || *headerSize > record.size() || *headerSize < at) return std::nullopt;
    std::vector<uint64_t> serials;
    while (at < *headerSize) {
        const std::optional<uint64_t> serial = readVarint(record, at, static_cast<size_t>(*headerSize));
        if (!serial || serials.size() == 3) return std::nullopt;
        serials.push_back(*serial);
    }
    if (serials.size() != 3) return std::nullopt;
    StoredRow row;
    size_t body = static_cast<size_t>(*headerSize);
    StoredColumn* columns[] = {&row.key, &row.kind, &row.value};
    for (size_t i = 0; i < 3; ++i)
        if (!readColumn(record, serials[i], body, *columns[i])) return std::nullopt;
    if (row.key.type != StoredColumn::Type::Text) return std::nullopt;
    return row;
}

void scanLeaf(const Layout& layout, uint64_t n, size_t headerAt, std::vector<StoredRow>& rows) {
    std::string_view page = layout.page(n);
    if (page.size() < headerAt + kLeafHeaderSize) return;
    const size_t cells = readBe(page, headerAt + 3, 2);
    for (size_t i = 0; i < cells; ++i) {
        const size_t pointerAt = headerAt + kLeafHeaderSize + 2 * i;
        if (pointerAt + 2 > page.size()) return;
        size_t at = readBe(page, pointerAt, 2);
        const std::optional<uint64_t> size = readVarint(page, at, page.size());
        const std::optional<uint64_t> rowid = readVarint(page, at, page.size());
        if (!size || !rowid || *size > layout.file.size()) continue;
        const std::optional<std::string> payload = readPayload(layout, page, at, *size);
        if (!payload) continue;
        if (std::optional<StoredRow> row = readRecord(*payload)) {
            row->rowid = static_cast<int64_t>(*rowid);
            row->page = n;
            rows.push_back(std::move(*row));
        }
    }
}

std::vector<StoredRow> scanLayout(const Layout& layout) {
    const std::set<uint64_t> skipped = freePages(layout);
    std::vector<StoredRow> rows;
    for (uint64_t n = 1; n <= layout.pageCount(); ++n) {
        if (skipped.count(n)) continue;
        std::string_view page = layout.page(n);
        // Page 1 starts with the file header; its b-tree header follows it.
        const size_t headerAt = n == 1 ? kFileHeaderSize : 0;
        if (page.size() > headerAt && static_cast<uint8_t>(page[headerAt]) == kTableLeafPage)
            scanLeaf(layout, n, headerAt, rows);
    }
    return rows;
}

}  // namespace

// The header's page size and reserved bytes may be the damaged part: every page size is tried
// without reserved bytes too, and the reading that finds the most rows wins (a wrong size cuts
// pages apart, and their halves hardly ever hold a record of our shape).
std::vector<StoredRow> scanPages(std::string_view file) {
    std::vector<StoredRow> best;
    if (std::optional<Layout> header = Layout::fromHeader(file)) best = scanLayout(*header);
    for (size_t size = kMinPageSize; size <= kMaxPageSize; size *= 2) {
        std::vector<StoredRow> rows = scanLayout(Layout(file, size, 0));
        if (rows.size() > best.size()) best = std::move(rows);
    }
    return best;
}

}  // namespace snap::store
