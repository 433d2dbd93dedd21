// The content of a large object, read piece by piece without holding it all in memory.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>

class QIODevice;

namespace dac {

// Large objects move in chunks of this size between the database, files and streams.
inline constexpr qint64 kLobChunkSize = 64 * 1024;

// Values up to this size are kept in memory when copied from a stream; larger ones go to a
// temporary file.
inline constexpr qint64 kLobMemoryLimit = 1024 * 1024;

// The content of a large object, read piece by piece: from the database (the backend's own
// handle on one row's value), from a file, from a temporary copy or from memory. A Lob never
// needs to hold its whole content in memory. The bytes of a character large object are its
// UTF-8 text.
class Lob {
public:
    virtual ~Lob() = default;
    // Size in bytes.
    virtual qint64 size() const = 0;
    // Copies up to maxSize bytes from offset into data; returns the number copied, 0 at the end.
    // Raises DatabaseError (the database refused) or FileError (a file could not be read).
    virtual qint64 read(qint64 offset, char* data, qint64 maxSize) const = 0;
};

// Writes the whole content to target, chunk by chunk. Raises FileError when target refuses
// a write, and whatever Lob::read raises.
void copyLobTo(const Lob& lob, QIODevice& target);

// The whole content in memory; for small values and for callers that need all bytes at once.
QByteArray readWholeLob(const Lob& lob);

// Content held in memory.
std::shared_ptr<const Lob> makeMemoryLob(QByteArray bytes);

// The content of a file, read when asked. The file is opened now (FileError naming it when it
// cannot be) and its size is taken now; it must not change until the value has been used.
std::shared_ptr<const Lob> makeFileLob(const QString& path);

// The content of a device the caller keeps open until the value has been used (a parameter
// is read when its statement executes). A sequential device or one of unknown size is copied
// at once, as by copyStreamToLob.
std::shared_ptr<const Lob> makeDeviceLob(QIODevice& device);

// A copy of everything from the device's current position to its end: in memory up to
// kLobMemoryLimit bytes, above that in a temporary file deleted with the value.
// Raises FileError when the device cannot be read or the temporary file cannot be written.
std::shared_ptr<const Lob> copyStreamToLob(QIODevice& source);

} // namespace dac
