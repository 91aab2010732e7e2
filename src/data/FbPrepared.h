#pragma once

#include "FbQuery.h"

#include <QtGlobal>
#include <vector>

namespace Firebird {
class IStatement;
class IMessageMetadata;
}

// A statement prepared on an attachment, with what its rows look like. The
// connection keeps these for reuse: a second run of the same text costs no
// prepare.
struct FbPrepared {
    Firebird::IStatement* stmt = nullptr;
    Firebird::IMessageMetadata* outMeta = nullptr;
    std::vector<FbQuery::Column> columns;
    unsigned bufferLength = 0;
    unsigned type = 0; // isc_info_sql_stmt_*
    bool inUse = false;
    quint64 lastUse = 0;

    FbPrepared() = default;
    FbPrepared(const FbPrepared&) = delete;
    FbPrepared& operator=(const FbPrepared&) = delete;
    ~FbPrepared();
    // The server forgets it; when the attachment is gone only the handles go.
    void free(bool attached) noexcept;
    bool returnsRows() const;
};
