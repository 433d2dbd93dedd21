#pragma once

#include <QIODevice>
#include <memory>

namespace dac {
class Lob;
}

// A read-only, random-access device over a large object: reads go to the object by offset,
// so nothing is held in memory beyond what the reader asks for.
class LobDevice : public QIODevice {
public:
    explicit LobDevice(std::shared_ptr<const dac::Lob> lob, QObject* parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::shared_ptr<const dac::Lob> lob_;
};
