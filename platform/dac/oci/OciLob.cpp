// Reads BLOB, CLOB, NCLOB and BFILE values through their LOB locators.
#include "platform/dac/oci/OciLob.h"

#include "platform/dac/oci/OciSession.h"

#include <cstring>

namespace dac::oci {

namespace {

// A BFILE is opened on the server for the length of one call (a session may hold only a few
// files open at a time).
class OpenFile {
public:
    // Opens the file only for a BFILE; for other kinds locator_ is null and the constructor and
    // destructor do nothing. A failed open throws from the constructor, so no close follows.
    OpenFile(const OciSession& session, OCILobLocator* locator, bool isFile)
        : session_(session), locator_(isFile ? locator : nullptr)
    {
        if (locator_)
            session_.check(session_.api.OCILobFileOpen(session_.service, session_.error, locator_,
                OCI_FILE_READONLY));
    }
    ~OpenFile()
    {
        // The close status is ignored, since the destructor may run while an error from the read
        // is already propagating.
        if (locator_)
            session_.api.OCILobFileClose(session_.service, session_.error, locator_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

private:
    const OciSession& session_;
    OCILobLocator* locator_;
};

} // namespace

OciLob::OciLob(std::shared_ptr<OciSession> session, OCILobLocator* locator, Kind kind)
    : session_(std::move(session)), locator_(locator), kind_(kind)
{
}

OciLob::~OciLob()
{
    // The descriptor type must match how the locator was allocated: file for BFILE, LOB for the
    // other kinds.
    session_->freeDescriptor(locator_, kind_ == Kind::Bfile ? OCI_DTYPE_FILE : OCI_DTYPE_LOB);
}

ub8 OciLob::serverLength() const
{
    // Checked first, so a closed connection raises "Not connected" before any OCI call.
    session_->requireOpen();
    OpenFile file(*session_, locator_, kind_ == Kind::Bfile);
    ub8 length = 0;
    session_->check(session_->api.OCILobGetLength2(session_->service, session_->error, locator_, &length));
    return length;
}

ub8 OciLob::readAt(ub8 position, char* data, ub8 maxSize, ub8* characters) const
{
    session_->requireOpen();
    OpenFile file(*session_, locator_, kind_ == Kind::Bfile);
    // For a character LOB the amount is given in bytes (the character amount is 0): the server
    // sends as many whole characters as fit.
    ub8 bytes = maxSize;
    ub8 chars = 0;
    const sword status = session_->api.OCILobRead2(session_->service, session_->error, locator_, &bytes,
        &chars, position, data, maxSize, OCI_ONE_PIECE, nullptr, nullptr, 0, charsetForm());
    // OCI_NO_DATA counts as reading nothing rather than as an error.
    if (status == OCI_NO_DATA) {
        bytes = 0;
        chars = 0;
    } else {
        session_->check(status);
    }
    if (characters)
        *characters = chars;
    return bytes;
}

qint64 OciLob::size() const
{
    if (size_ >= 0)
        return size_;
    if (!isCharacter()) {
        size_ = static_cast<qint64>(serverLength());
        return size_;
    }
    // A character LOB's byte size is not known from the server, so the whole value is read chunk
    // by chunk, advancing by the characters each read returned. For "aé€" the server length is 3
    // and the chunk holds 6 UTF-8 bytes, so the size is 6. The forward-reading state used by read
    // is left untouched.
    const ub8 length = serverLength();
    QByteArray chunk(static_cast<qsizetype>(kLobChunkSize), '\0');
    qint64 total = 0;
    for (ub8 position = 1; position <= length;) {
        ub8 chars = 0;
        total += static_cast<qint64>(readAt(position, chunk.data(), static_cast<ub8>(chunk.size()), &chars));
        if (chars == 0)
            break;
        position += chars;
    }
    size_ = total;
    return size_;
}

qint64 OciLob::read(qint64 offset, char* data, qint64 maxSize) const
{
    if (offset < 0 || maxSize <= 0)
        return 0;
    if (!isCharacter()) {
        if (offset >= size())
            return 0;
        // Offsets here count from 0 and OCI positions from 1, hence the +1.
        return static_cast<qint64>(readAt(static_cast<ub8>(offset) + 1, data, static_cast<ub8>(maxSize), nullptr));
    }

    // Going back is the only case that starts over from the first character. An equal or later
    // offset continues from the bytes already read.
    if (offset < pendingOffset_) {
        pending_.clear();
        pendingOffset_ = 0;
        nextCharacter_ = 1;
        atEnd_ = false;
    }
    for (;;) {
        // Drops buffered bytes that lie before offset. While offset is beyond everything buffered,
        // further chunks are read and skipped in turn.
        const qint64 skip = qMin<qint64>(offset - pendingOffset_, pending_.size());
        if (skip > 0) {
            pending_.remove(0, skip);
            pendingOffset_ += skip;
        }
        if (pendingOffset_ == offset && !pending_.isEmpty())
            break;
        if (atEnd_)
            return 0;
        if (characters_ < 0)
            characters_ = static_cast<qint64>(serverLength());
        // Past the server length nothing more is read. The loop runs once more, so bytes still
        // buffered are handed out before 0 is returned.
        if (nextCharacter_ > static_cast<ub8>(characters_)) {
            atEnd_ = true;
            continue;
        }
        const qsizetype before = pending_.size();
        pending_.resize(before + static_cast<qsizetype>(kLobChunkSize));
        ub8 chars = 0;
        const ub8 bytes = readAt(nextCharacter_, pending_.data() + before, static_cast<ub8>(kLobChunkSize), &chars);
        pending_.resize(before + static_cast<qsizetype>(bytes));
        if (chars == 0)
            atEnd_ = true;
        else
            nextCharacter_ += chars;
    }
    // For example, reading "aé€" with maxSize 4 at offset 0 reads one chunk of 6 bytes and 3
    // characters, copies 4 bytes, and leaves 2 pending at offset 4 for the next call. A later read
    // at offset 6 finds the end and returns 0.
    const qint64 count = qMin<qint64>(maxSize, pending_.size());
    std::memcpy(data, pending_.constData(), static_cast<size_t>(count));
    pending_.remove(0, count);
    pendingOffset_ += count;
    return count;
}

} // namespace dac::oci
