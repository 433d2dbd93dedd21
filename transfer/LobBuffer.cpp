/*
 * Holds one LOB value on its way from a field to a file. LoadFromField has the field write its
 * value through a Writer device, which appends to memory until memoryLimit_ would be passed and
 * then moves everything into a spill file in the given folder. SaveToFile then renames or copies
 * the spill file to the target path, or writes the memory bytes in one go, and raises LinkInTheWay
 * where a symbolic link stands at that path. Clear, called by the destructor and by each
 * LoadFromField, drops the memory and removes any spill file left.
 */
#include "transfer/LobBuffer.h"

#include "platform/Exception.h"
#include "platform/dac/Field.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <atomic>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Together with the process id, this counter gives each spill file of a run its own name.
std::atomic<int> spillCounter{0};

[[noreturn]] void raiseFileError(const QString& what, const QString& path, const QString& reason)
{
    throw FileError(QStringLiteral("%1 \"%2\": %3").arg(what, QDir::toNativeSeparators(path), reason));
}

#ifdef Q_OS_UNIX

// One open, the writes and one close: no more system calls per file than that, and a link
// at the path is refused by the open itself.
void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link; O_TRUNC
    // empties a file that is already there.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        const int error = errno;
        // ELOOP is the error for O_NOFOLLOW on a link; some systems report EMLINK instead.
        if (error == ELOOP || error == EMLINK)
            throw LinkInTheWay(QStringLiteral("\"%1\" is a symbolic link").arg(QDir::toNativeSeparators(path)));
        raiseFileError(QStringLiteral("Cannot write file"), path, QString::fromLocal8Bit(std::strerror(error)));
    }
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked. The loop goes on from where it stopped and
        // retries after an interrupted call.
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of zero bytes with data left is reported as no space on the device.
            const int error = written < 0 ? errno : ENOSPC;
            ::close(fd);
            raiseFileError(QStringLiteral("Cannot write file"), path, QString::fromLocal8Bit(std::strerror(error)));
        }
        data += written;
        left -= written;
    }
    // close can report a write error that was held back, so its result is checked.
    if (::close(fd) != 0)
        raiseFileError(QStringLiteral("Cannot write file"), path, QString::fromLocal8Bit(std::strerror(errno)));
}

#else

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    // Here the link is checked before QFile opens the path.
    if (QFileInfo(path).isSymLink())
        throw LinkInTheWay(QStringLiteral("\"%1\" is a symbolic link").arg(QDir::toNativeSeparators(path)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        raiseFileError(QStringLiteral("Cannot write file"), path, file.errorString());
    if (file.write(bytes) != bytes.size())
        raiseFileError(QStringLiteral("Cannot write file"), path, file.errorString());
}

#endif

} // namespace

// The device a field writes its value into: memory first, the spill file once the value
// outgrows the memory limit.
class TLobBuffer::Writer : public QIODevice {
public:
    // The device is opened at once, so the field can write into it straight away.
    explicit Writer(TLobBuffer& buffer) : buffer_(buffer) { open(QIODevice::WriteOnly); }
    void setFolder(const QString& folder) { folder_ = folder; }

protected:
    // The device is write-only; reads fail.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        // The spill is decided before the chunk is taken. With a 1 MiB limit, 900 KiB in memory
        // and a 200 KiB chunk, the memory moves into the file and the chunk follows it there.
        if (!buffer_.spill_ && buffer_.memory_.size() + size > buffer_.memoryLimit_)
            buffer_.Spill(folder_);
        if (buffer_.spill_) {
            if (buffer_.spill_->write(data, size) != size)
                raiseFileError(QStringLiteral("Cannot write the temporary file"), buffer_.spill_->fileName(),
                               buffer_.spill_->errorString());
            // Only the full size is ever returned; a short write raises instead.
            return size;
        }
        buffer_.memory_.append(data, size);
        return size;
    }

private:
    TLobBuffer& buffer_;
    QString folder_;
};

TLobBuffer::TLobBuffer(qint64 MemoryLimit) : memoryLimit_(MemoryLimit) {}

TLobBuffer::~TLobBuffer()
{
    Clear();
}

void TLobBuffer::Clear()
{
    memory_.clear();
    if (spill_) {
        spill_->close();
        spill_->remove();
        spill_.reset();
    }
}

void TLobBuffer::Spill(const QString& Folder)
{
    // A missing folder is made first; when it cannot be made, the open below raises.
    QDir().mkpath(Folder);
    // One call of arg: a "%1" in the folder's name must stay as it is. A root folder already
    // ends with its separator.
    const QString name = QStringLiteral("%1%2.vantrel-%3-%4.part")
                             .arg(Folder, Folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/"),
                                  QString::number(QCoreApplication::applicationPid()),
                                  QString::number(spillCounter.fetch_add(1)));
    auto file = std::make_unique<QFile>(name);
    // NewOnly makes the open fail when a file of that name exists, so no existing file is
    // overwritten.
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
        raiseFileError(QStringLiteral("Cannot create the temporary file"), name, file->errorString());
    if (file->write(memory_) != memory_.size())
        raiseFileError(QStringLiteral("Cannot write the temporary file"), name, file->errorString());
    // Once its bytes are in the file, the memory is emptied; later writes go to the file only.
    memory_.clear();
    spill_ = std::move(file);
}

void TLobBuffer::LoadFromField(const dac::Field& Field, const QString& SpillFolder)
{
    Clear();
    // One writer serves every value: no device is made per row.
    if (!writer_)
        writer_ = std::make_unique<Writer>(*this);
    writer_->setFolder(SpillFolder);
    Field.saveToStream(*writer_);
}

qint64 TLobBuffer::Size() const
{
    // After a spill, the value's size is that of the file.
    return spill_ ? spill_->size() : memory_.size();
}

void TLobBuffer::SaveToFile(const QString& Path)
{
    if (spill_) {
        if (QFileInfo(Path).isSymLink())
            throw LinkInTheWay(QStringLiteral("\"%1\" is a symbolic link").arg(QDir::toNativeSeparators(Path)));
        // The file is closed before it is moved; on the same file system the rename moves it
        // without copying.
        spill_->close();
        // QFile::rename does not replace an existing file, so the old target is removed first.
        QFile::remove(Path);
        if (spill_->rename(Path)) {
            spill_.reset();
            return;
        }
        // Another file system: copy, then drop the spill file.
        const QString reason = spill_->errorString();
        if (!QFile::copy(spill_->fileName(), Path))
            raiseFileError(QStringLiteral("Cannot write file"), Path, reason);
        // After the copy, Clear removes the spill file.
        Clear();
        return;
    }
    writeWholeFile(Path, memory_);
    // The memory is freed once its bytes are written.
    memory_.clear();
}
