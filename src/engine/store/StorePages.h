// Reading rows straight out of an SQLite file's pages, for a store SQLite itself refuses to read.
//
// Implements: a walk over every page of the file that parses each table leaf page on its own
// (cell pointers, records, overflow chains), so a damaged page costs only the rows on it. Pages on
// the file's free list are skipped: they hold rows deleted or replaced since.
// Not here: what a row means (PrefStore.cpp checks kind and value), the write-ahead log (its
// frames are not read: a store is checkpointed after each save, so the file is whole).
// Format: https://www.sqlite.org/fileformat2.html (b-tree pages, record format, free list).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace snap::store {

// One column of a stored record, in SQLite's storage classes.
struct StoredColumn {
    enum class Type { Null, Integer, Real, Text, Blob };
    Type type = Type::Null;
    int64_t integer = 0;
    double real = 0;
    std::string bytes;  // Text and Blob
};

// A record of the preference table: key, kind, value.
struct StoredRow {
    int64_t rowid = 0;
    uint64_t page = 0;  // where it was found (from 1), 0 when it did not come from a page
    StoredColumn key, kind, value;
};

// Every record found on the file's table leaf pages that has three columns and a text key, in page
// order. Records of other shapes (the schema's, an index's) and unreadable cells are skipped.
std::vector<StoredRow> scanPages(std::string_view file);

}  // namespace snap::store
