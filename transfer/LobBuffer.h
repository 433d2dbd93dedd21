#pragma once

#include "platform/Exception.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

namespace dac {
class Field;
}

// The path of a file to write is a symbolic link.
class LinkInTheWay : public FileError {
public:
    using FileError::FileError;
};

// Holds one LOB value between reading it from the database and writing it to its file: in
// memory up to a limit, above that in a spill file in a folder the caller names (the export's
// target folder, so that the file can later be moved into place instead of copied).
class TLobBuffer {
public:
    static constexpr qint64 DefaultMemoryLimit = 4 * 1024 * 1024;

    explicit TLobBuffer(qint64 MemoryLimit = DefaultMemoryLimit);
    ~TLobBuffer();
    TLobBuffer(const TLobBuffer&) = delete;
    TLobBuffer& operator=(const TLobBuffer&) = delete;

    // Empties the buffer (a spill file is deleted).
    void Clear();
    // Replaces the content by the field's value (null: empty).
    void LoadFromField(const dac::Field& Field, const QString& SpillFolder);
    // Creates or replaces the file with the content; the buffer is empty afterwards. A symbolic
    // link at Path is never written through: LinkInTheWay is raised and the content kept.
    // Raises FileError naming the file when it cannot be written.
    void SaveToFile(const QString& Path);
    qint64 Size() const;
    bool IsSpilled() const { return spill_ != nullptr; }

private:
    class Writer;
    void Spill(const QString& Folder);

    qint64 memoryLimit_;
    QByteArray memory_;
    std::unique_ptr<QFile> spill_;
    std::unique_ptr<Writer> writer_;
};
