// Random-access reading of a large object through QIODevice.
#include "ui/editors/LobDevice.h"

#include "platform/dac/Lob.h"

LobDevice::LobDevice(std::shared_ptr<const dac::Lob> lob, QObject* parent)
    : QIODevice(parent), lob_(std::move(lob))
{
    open(QIODevice::ReadOnly);
}

qint64 LobDevice::size() const
{
    return lob_ ? lob_->size() : 0;
}

qint64 LobDevice::readData(char* data, qint64 maxSize)
{
    if (!lob_)
        return -1;
    const qint64 offset = pos();
    if (offset >= lob_->size())
        return 0;
    try {
        return lob_->read(offset, data, maxSize);
    } catch (...) {
        // A device reports failures by its result; the reader sees an error.
        return -1;
    }
}
