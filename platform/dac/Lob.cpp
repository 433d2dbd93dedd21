// Large-object contents held in memory, in files, in temporary copies or on devices.
#include "platform/dac/Lob.h"

#include "platform/Exception.h"

#include <QFile>
#include <QIODevice>
#include <QTemporaryFile>
#include <QDir>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dac {

namespace {

// Holds the whole content in a QByteArray and copies slices of it on each read.
class MemoryLob : public Lob {
public:
    explicit MemoryLob(QByteArray bytes) : bytes_(std::move(bytes)) {}
    qint64 size() const override { return bytes_.size(); }
    qint64 read(qint64 offset, char* data, qint64 maxSize) const override
    {
        // The count is clamped between 0 and maxSize, so an offset at or past the end copies
        // nothing. With 10 bytes, offset 8 and maxSize 5, it copies 2.
        const qint64 n = qBound<qint64>(0, qMin(maxSize, bytes_.size() - offset), maxSize);
        if (n > 0)
            memcpy(data, bytes_.constData() + offset, static_cast<size_t>(n));
        return n;
    }

private:
    QByteArray bytes_;
};

// Reads a range of a device that stays open for the value's lifetime. name() names the device
// in an error message.
template <typename Name>
qint64 readDevice(QIODevice& device, qint64 start, qint64 size, qint64 offset, char* data, qint64 maxSize,
                  const Name& name)
{
    // Offsets count from start, so a value that begins partway into a device reads only its own
    // range.
    const qint64 wanted = qMin(maxSize, size - offset);
    if (wanted <= 0)
        return 0;
    // Reading on from where the last read ended needs no seek (one system call less per chunk).
    if (device.pos() != start + offset && !device.seek(start + offset))
        throw FileError(QStringLiteral("Cannot read %1: %2").arg(name(), device.errorString()));
    // A read returning 0 ends the loop early, and the caller gets fewer bytes than asked.
    qint64 done = 0;
    while (done < wanted) {
        const qint64 n = device.read(data + done, wanted - done);
        if (n < 0)
            throw FileError(QStringLiteral("Cannot read %1: %2").arg(name(), device.errorString()));
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

QString openFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot open file \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
}

#ifdef Q_OS_UNIX

// An import opens one file per row: one open, one fstat, a pread per chunk (a small file in
// one) and a close are all the system calls it costs.
class FileLob : public Lob {
public:
    explicit FileLob(const QString& path) : path_(path)
    {
        // O_CLOEXEC keeps the descriptor out of any child process started while the value lives.
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            throw FileError(openFailure(path, errorText(errno)));
        struct stat info {};
        // Opening a directory read-only succeeds on Unix, so fstat rejects it with EISDIR. The
        // descriptor is closed by hand because a throwing constructor never runs the destructor.
        if (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode)) {
            const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
            ::close(fd_);
            throw FileError(openFailure(path, errorText(error)));
        }
        // A pipe or device file reports size 0, so every read of it returns 0 bytes.
        size_ = S_ISREG(info.st_mode) ? info.st_size : 0;
    }
    FileLob(const FileLob&) = delete;
    FileLob& operator=(const FileLob&) = delete;
    ~FileLob() override { ::close(fd_); }

    qint64 size() const override { return size_; }
    qint64 read(qint64 offset, char* data, qint64 maxSize) const override
    {
        const qint64 wanted = qMin(maxSize, size_ - offset);
        qint64 done = 0;
        while (done < wanted) {
            // pread carries its own offset and moves no shared file position, so reads at any
            // offset need no seek; a read interrupted by a signal is retried.
            const ssize_t n = ::pread(fd_, data + done, size_t(wanted - done), off_t(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw FileError(QStringLiteral("Cannot read file \"%1\": %2").arg(path_, errorText(errno)));
            if (n == 0)
                break;
            done += n;
        }
        return done;
    }

private:
    static QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

    QString path_;
    int fd_ = -1;
    qint64 size_ = 0;
};

#else

class FileLob : public Lob {
public:
    explicit FileLob(const QString& path) : file_(path)
    {
        // Unbuffered: chunks go straight into the caller's memory, and a small file is read with
        // one call instead of a read that fills a buffer and one more that finds the end.
        if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw FileError(openFailure(path, file_.errorString()));
        size_ = file_.size();
    }
    qint64 size() const override { return size_; }
    qint64 read(qint64 offset, char* data, qint64 maxSize) const override
    {
        return readDevice(file_, 0, size_, offset, data, maxSize,
                          [this] { return QStringLiteral("file \"%1\"").arg(file_.fileName()); });
    }

private:
    // Mutable because the const read still seeks and reads, which changes the QFile's state.
    mutable QFile file_;
    qint64 size_ = 0;
};

#endif

class DeviceLob : public Lob {
public:
    // The device's current position becomes offset 0, and the size is what remains up to its end
    // at this moment.
    explicit DeviceLob(QIODevice& device) : device_(device), start_(device.pos()), size_(device.size() - device.pos()) {}
    qint64 size() const override { return size_; }
    qint64 read(qint64 offset, char* data, qint64 maxSize) const override
    {
        return readDevice(device_, start_, size_, offset, data, maxSize, [] { return QStringLiteral("stream"); });
    }

private:
    QIODevice& device_;
    qint64 start_;
    qint64 size_;
};

class TemporaryFileLob : public Lob {
public:
    // The value owns the temporary file, which QTemporaryFile removes by default when destroyed
    // with it. After writing, the position is at the end, so the first read seeks back.
    explicit TemporaryFileLob(std::unique_ptr<QTemporaryFile> file) : file_(std::move(file)), size_(file_->size()) {}
    qint64 size() const override { return size_; }
    qint64 read(qint64 offset, char* data, qint64 maxSize) const override
    {
        return readDevice(*file_, 0, size_, offset, data, maxSize, [] { return QStringLiteral("temporary file"); });
    }

private:
    std::unique_ptr<QTemporaryFile> file_;
    qint64 size_;
};

// Loops because a device may accept only part of a write. A refused write throws, naming the file
// when the target is a QFile and "stream" otherwise.
void writeAll(QIODevice& target, const char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 n = target.write(data + done, size - done);
        if (n <= 0) {
            const auto* file = qobject_cast<QFile*>(&target);
            const QString name = file ? QStringLiteral("file \"%1\"").arg(QDir::toNativeSeparators(file->fileName()))
                                      : QStringLiteral("stream");
            throw FileError(QStringLiteral("Cannot write %1: %2").arg(name, target.errorString()));
        }
        done += n;
    }
}

} // namespace

void copyLobTo(const Lob& lob, QIODevice& target)
{
    const qint64 size = lob.size();
    // The buffer is never larger than the content: 100 bytes need a 100-byte buffer, and an empty
    // value gets 1 byte and never enters the loop.
    QByteArray buffer(static_cast<qsizetype>(qMin(kLobChunkSize, qMax<qint64>(size, 1))), Qt::Uninitialized);
    qint64 offset = 0;
    while (offset < size) {
        const qint64 n = lob.read(offset, buffer.data(), buffer.size());
        if (n <= 0)
            break;
        writeAll(target, buffer.constData(), n);
        offset += n;
    }
}

QByteArray readWholeLob(const Lob& lob)
{
    // Allocates the reported size up front; if the reads stop short, the truncation below drops
    // the unfilled tail.
    QByteArray bytes(static_cast<qsizetype>(lob.size()), Qt::Uninitialized);
    qint64 offset = 0;
    while (offset < bytes.size()) {
        const qint64 n = lob.read(offset, bytes.data() + offset, qMin(kLobChunkSize, bytes.size() - offset));
        if (n <= 0)
            break;
        offset += n;
    }
    bytes.truncate(offset);
    return bytes;
}

std::shared_ptr<const Lob> makeMemoryLob(QByteArray bytes)
{
    return std::make_shared<MemoryLob>(std::move(bytes));
}

std::shared_ptr<const Lob> makeFileLob(const QString& path)
{
    return std::make_shared<FileLob>(path);
}

std::shared_ptr<const Lob> makeDeviceLob(QIODevice& device)
{
    // A sequential device cannot seek back for later reads, and a size below the position gives no
    // usable remaining length, so both are copied now.
    if (device.isSequential() || device.size() < device.pos())
        return copyStreamToLob(device);
    return std::make_shared<DeviceLob>(device);
}

std::shared_ptr<const Lob> copyStreamToLob(QIODevice& source)
{
    QByteArray head;
    QByteArray chunk(static_cast<qsizetype>(kLobChunkSize), Qt::Uninitialized);
    std::unique_ptr<QTemporaryFile> spill;
    for (;;) {
        const qint64 n = source.read(chunk.data(), chunk.size());
        if (n < 0)
            throw FileError(QStringLiteral("Cannot read stream: %1").arg(source.errorString()));
        if (n == 0)
            break;
        // Chunks stay in memory while the total is at most kLobMemoryLimit: sixteen 64 KiB chunks
        // fill exactly 1 MiB, and the seventeenth moves everything to a file.
        if (!spill && head.size() + n <= kLobMemoryLimit) {
            head.append(chunk.constData(), n);
            continue;
        }
        if (!spill) {
            spill = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/vantrel-lob-XXXXXX"));
            if (!spill->open())
                throw FileError(QStringLiteral("Cannot create a temporary file: %1").arg(spill->errorString()));
            // The bytes held so far go first, so the file keeps the stream's order.
            writeAll(*spill, head.constData(), head.size());
            head.clear();
        }
        writeAll(*spill, chunk.constData(), n);
    }
    if (!spill)
        return makeMemoryLob(head);
    // Flushes the write buffer so the bytes written are in the file before the value reads it
    // back.
    spill->flush();
    return std::make_shared<TemporaryFileLob>(std::move(spill));
}

} // namespace dac
