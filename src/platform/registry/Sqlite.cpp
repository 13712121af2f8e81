/*
 * Runs prepared statements through a cycle of Reset, binding, Step and reading columns, with Reset
 * and the binding calls returning the statement so that they can be chained. Binding results are
 * not reported. Run covers the stepping for statements whose rows are not wanted.
 */
#include "platform/registry/Sqlite.h"

namespace platform::sqlite {

Statement::Statement(sqlite3* db, std::string_view sql, int& code) {
    sqlite3_stmt* stmt = nullptr;
    code = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    stmt_.reset(stmt);
}

Statement& Statement::Reset() {
    sqlite3_reset(stmt_.get());
    // Resetting alone keeps the old bindings, and a parameter left unbound would silently reuse
    // the last call's value; cleared, it is NULL.
    sqlite3_clear_bindings(stmt_.get());
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_.get(), index, value);
    return *this;
}

Statement& Statement::BindBytes(int index, std::string_view bytes) {
    // A blob of length 0 must not be bound as NULL.
    static const char kEmpty = 0;
    const char* data = bytes.empty() ? &kEmpty : bytes.data();
    // SQLite takes its own copy, so callers may pass temporaries such as a freshly folded name.
    sqlite3_bind_blob64(stmt_.get(), index, data, bytes.size(), SQLITE_TRANSIENT);
    return *this;
}

int Statement::Step() { return sqlite3_step(stmt_.get()); }

int Statement::Run() {
    int code = SQLITE_ROW;
    while (code == SQLITE_ROW) code = Step();
    Reset();
    return code;
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_.get(), column); }

std::string Statement::Bytes(int column) const {
    const void* data = sqlite3_column_blob(stmt_.get(), column);
    const int size = sqlite3_column_bytes(stmt_.get(), column);
    if (data == nullptr || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string Why(sqlite3* db, int code) {
    std::string text = sqlite3_errstr(code);
    // The connection's message is more detailed but belongs to its latest call, so it is used only
    // while that code is still the same.
    if (db != nullptr && sqlite3_errcode(db) == code) text = sqlite3_errmsg(db);
    return text;
}

}  // namespace platform::sqlite
