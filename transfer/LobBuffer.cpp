#include "transfer/LobBuffer.h"

#include "platform/Exception.h"
#include "platform/dac/Field.h"

#include <QCoreApplication>
#include <QDir>
#include <QIODevice>
#include <atomic>

namespace {

std::atomic<int> spillCounter{0};

[[noreturn]] void raiseFileError(const QString& what, const QString& path, const QString& reason)
{
    throw FileError(QStringLiteral("%1 \"%2\": %3").arg(what, QDir::toNativeSeparators(path), reason));
}

} // namespace

// The device a field writes its value into: memory first, the spill file once the value
// outgrows the memory limit.
class TLobBuffer::Writer : public QIODevice {
public:
    Writer(TLobBuffer& buffer, QString folder) : buffer_(buffer), folder_(std::move(folder))
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (!buffer_.spill_ && buffer_.memory_.size() + size > buffer_.memoryLimit_)
            buffer_.Spill(folder_);
        if (buffer_.spill_) {
            if (buffer_.spill_->write(data, size) != size)
                raiseFileError(QStringLiteral("Cannot write the temporary file"), buffer_.spill_->fileName(),
                               buffer_.spill_->errorString());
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
    QDir().mkpath(Folder);
    const QString name = QStringLiteral("%1/.vantrel-%2-%3.part")
                             .arg(Folder)
                             .arg(QCoreApplication::applicationPid())
                             .arg(spillCounter.fetch_add(1));
    auto file = std::make_unique<QFile>(name);
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
        raiseFileError(QStringLiteral("Cannot create the temporary file"), name, file->errorString());
    if (file->write(memory_) != memory_.size())
        raiseFileError(QStringLiteral("Cannot write the temporary file"), name, file->errorString());
    memory_.clear();
    spill_ = std::move(file);
}

void TLobBuffer::LoadFromField(const dac::Field& Field, const QString& SpillFolder)
{
    Clear();
    Writer writer(*this, SpillFolder);
    Field.saveToStream(writer);
}

qint64 TLobBuffer::Size() const
{
    return spill_ ? spill_->size() : memory_.size();
}

void TLobBuffer::SaveToFile(const QString& Path)
{
    if (spill_) {
        spill_->close();
        QFile::remove(Path);
        if (spill_->rename(Path)) {
            spill_.reset();
            return;
        }
        // Another file system: copy, then drop the spill file.
        const QString reason = spill_->errorString();
        if (!QFile::copy(spill_->fileName(), Path))
            raiseFileError(QStringLiteral("Cannot write file"), Path, reason);
        Clear();
        return;
    }
    QFile file(Path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        raiseFileError(QStringLiteral("Cannot write file"), Path, file.errorString());
    if (file.write(memory_) != memory_.size())
        raiseFileError(QStringLiteral("Cannot write file"), Path, file.errorString());
    memory_.clear();
}
