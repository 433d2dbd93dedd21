// The content of one Oracle LOB or BFILE value, read through its own locator.
#pragma once

#include "platform/dac/Lob.h"
#include "platform/dac/oci/OciApi.h"

#include <QByteArray>
#include <memory>

namespace dac::oci {

class OciSession;

// The content of one BLOB, CLOB, NCLOB or BFILE value, read through its own LOB locator (a copy
// of the fetched one, so the value outlives the row). Reads raise DatabaseError "Not connected"
// once the connection is closed.
//
// BLOB and BFILE offsets are bytes. A character LOB is delivered as UTF-8 while the server counts
// it in characters: it is read forward from the last position, so reading it from start to end
// (as copyLobTo does) reads each character once; an earlier offset starts over. Its size in bytes
// is found by reading it through once.
class OciLob : public Lob {
public:
    enum class Kind { Blob, Clob, Nclob, Bfile };

    // Takes ownership of locator (a descriptor of OCI_DTYPE_FILE for Bfile, OCI_DTYPE_LOB else).
    OciLob(std::shared_ptr<OciSession> session, OCILobLocator* locator, Kind kind);
    ~OciLob() override;
    OciLob(const OciLob&) = delete;
    OciLob& operator=(const OciLob&) = delete;

    qint64 size() const override;
    qint64 read(qint64 offset, char* data, qint64 maxSize) const override;

private:
    bool isCharacter() const { return kind_ == Kind::Clob || kind_ == Kind::Nclob; }
    ub1 charsetForm() const { return kind_ == Kind::Nclob ? SQLCS_NCHAR : SQLCS_IMPLICIT; }
    // Length in bytes (BLOB, BFILE) or characters (CLOB, NCLOB).
    ub8 serverLength() const;
    // Reads from a byte or character position (1-based) into data; returns the bytes and, for a
    // character LOB, the characters read.
    ub8 readAt(ub8 position, char* data, ub8 maxSize, ub8* characters) const;

    std::shared_ptr<OciSession> session_;
    OCILobLocator* locator_;
    Kind kind_;

    mutable qint64 size_ = -1;
    mutable qint64 characters_ = -1; // length of a character LOB in the server's characters
    // The forward reading of a character LOB: pending holds bytes read from the server that start
    // at byte offset pendingOffset; nextCharacter is where the server goes on.
    mutable QByteArray pending_;
    mutable qint64 pendingOffset_ = 0;
    mutable ub8 nextCharacter_ = 1;
    mutable bool atEnd_ = false;
};

} // namespace dac::oci
