// Bytes as an image file in any format Qt reads, into the QR reader: whatever the picture, it returns.
#include "import/qrscanner.h"

#include <QImage>
#include <QImageReader>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A few bytes of PNG can declare a picture of a gigabyte; a quarter of Qt's default ceiling keeps
    // the fuzzer's memory in bounds and still allows pictures of 4K screens.
    QImageReader::setAllocationLimit(64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QImage image = QImage::fromData(QByteArrayView(data, qsizetype(size)));
    const QStringList payloads = QRScanner::read(image);
    if (image.isNull() && !payloads.isEmpty())
        __builtin_trap(); // nothing is read from no picture
    return 0;
}
