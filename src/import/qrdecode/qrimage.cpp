// Reading pictures needs Qt Gui, so it happens in the QR module too: a program that reads no picture
// loads neither. Built like qrdecode.cpp; see import/qrimagereader.h.
#include "import/qrimagereader.h"
#include "import/qrscanner.h"

#include <QBuffer>
#include <QImageReader>

namespace {

void readPicture(QImageReader &reader, std::optional<QStringList> &payloads)
{
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        payloads.reset();
    else
        payloads = QRScanner::read(image);
}

} // namespace

void quillmint_qr_read_image_file(const QString &path, std::optional<QStringList> &payloads)
{
    QImageReader reader(path);
    readPicture(reader, payloads);
}

void quillmint_qr_read_image_bytes(const QByteArray &bytes, std::optional<QStringList> &payloads)
{
    QBuffer buffer;
    buffer.setData(bytes);
    payloads.reset();
    if (!buffer.open(QIODevice::ReadOnly))
        return;
    QImageReader reader(&buffer);
    readPicture(reader, payloads);
}
