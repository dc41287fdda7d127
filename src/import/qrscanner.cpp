#include "import/qrscanner.h"

#include "core/sidemodule.h"
#include "import/qrdecode.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The detector pairs every finder pattern it finds with every other two, so its work grows with the cube of
// their number: a picture tiled with finder patterns keeps it busy for minutes. Real pictures hold a few per
// code; an image level with more candidates than this is not handed to the detector.
constexpr int finderCandidateLimit = 150;
constexpr int finderPatternsPerCode = 3;
// Larger pictures are scaled down before anything else; screens up to 4K are read at full resolution.
constexpr int longestSide = 4096;
// Each level is half the one before, as long as its shorter side keeps this many pixels.
constexpr int smallestLevelSide = 128;

/// Transparent pixels would turn black in a grey conversion and swallow dark modules; lay the image
/// on white first, as a viewer shows it.
QImage flattened(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    painter.end();
    return opaque;
}

/// Every 2 × 2 block averaged into one pixel.
QImage halved(const QImage &grey)
{
    QImage half(grey.width() / 2, grey.height() / 2, QImage::Format_Grayscale8);
    for (int y = 0; y < half.height(); ++y) {
        const uchar *top = grey.constScanLine(2 * y);
        const uchar *bottom = grey.constScanLine(2 * y + 1);
        uchar *out = half.scanLine(y);
        for (int x = 0; x < half.width(); ++x)
            out[x] = uchar((top[2 * x] + top[2 * x + 1] + bottom[2 * x] + bottom[2 * x + 1] + 2) / 4);
    }
    return half;
}

/// Luma in integer arithmetic: several times faster than QImage's own conversion, which dominated the
/// time spent on a 4K screen.
QImage grey(const QImage &image)
{
    if (image.format() == QImage::Format_Grayscale8)
        return image;
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    QImage grey(rgb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *out = grey.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            out[x] = uchar((qRed(in[x]) * 77 + qGreen(in[x]) * 150 + qBlue(in[x]) * 29 + 128) >> 8);
    }
    return grey;
}

QImage greyLevels(const QImage &image)
{
    QImage grey = ::grey(flattened(image));
    while (std::max(grey.width(), grey.height()) > longestSide)
        grey = halved(grey);
    return grey;
}

/// Dark and light pixels against the mean of a neighbourhood about an eighth of the image wide, a rough
/// stand-in for the detector's own local threshold. Flat areas wider than the neighbourhood read as light,
/// which hides only finder patterns so large that few fit into any image.
class Threshold {
public:
    explicit Threshold(const QImage &grey)
        : m_grey(grey)
        , m_columns((grey.width() + block - 1) / block)
        , m_rows((grey.height() + block - 1) / block)
    {
        // Sums of the blocks above and to the left of each block corner.
        std::vector<qint64> sums(size_t(m_columns + 1) * size_t(m_rows + 1), 0);
        const auto sumAt
            = [&](int column, int row) -> qint64 & { return sums[size_t(row) * (m_columns + 1) + column]; };
        for (int row = 0; row < m_rows; ++row) {
            for (int column = 0; column < m_columns; ++column) {
                qint64 blockSum = 0;
                const int xEnd = std::min(grey.width(), (column + 1) * block);
                const int yEnd = std::min(grey.height(), (row + 1) * block);
                for (int y = row * block; y < yEnd; ++y) {
                    const uchar *line = grey.constScanLine(y);
                    for (int x = column * block; x < xEnd; ++x)
                        blockSum += line[x];
                }
                sumAt(column + 1, row + 1)
                    = blockSum + sumAt(column, row + 1) + sumAt(column + 1, row) - sumAt(column, row);
            }
        }

        const int radius = std::max(2, std::min(grey.width(), grey.height()) / (16 * block));
        m_levels.resize(size_t(m_columns) * size_t(m_rows));
        for (int row = 0; row < m_rows; ++row) {
            for (int column = 0; column < m_columns; ++column) {
                const int left = std::max(0, column - radius), right = std::min(m_columns, column + radius + 1);
                const int top = std::max(0, row - radius), bottom = std::min(m_rows, row + radius + 1);
                const qint64 sum = sumAt(right, bottom) - sumAt(left, bottom) - sumAt(right, top) + sumAt(left, top);
                const qint64 pixels = qint64(std::min(grey.width(), right * block) - left * block)
                    * (std::min(grey.height(), bottom * block) - top * block);
                m_levels[size_t(row) * m_columns + column] = int(sum / pixels) - contrast;
            }
        }
    }

    int width() const { return m_grey.width(); }
    int height() const { return m_grey.height(); }
    bool dark(int x, int y) const
    {
        return m_grey.constScanLine(y)[x] < m_levels[size_t(y / block) * m_columns + x / block];
    }

private:
    static constexpr int block = 8;
    // A pixel this much darker than its neighbourhood is dark; less than the detector's own
    // minimum contrast, so no pattern it can see is missed here.
    static constexpr int contrast = 10;

    const QImage &m_grey;
    int m_columns;
    int m_rows;
    std::vector<int> m_levels;
};

/// Whether five runs of pixels have the 1:1:3:1:1 widths of a finder pattern's cross-section. `slack` is the
/// deviation allowed per run, in modules: the detector takes 0.5 along a row and 0.75 when it confirms.
bool finderRuns(const std::array<int, 5> &runs, double slack)
{
    const int total = std::accumulate(runs.begin(), runs.end(), 0);
    if (total < 7)
        return false;
    const double module = total / 7.0;
    const double tolerance = module * slack + 0.5;
    static constexpr std::array<int, 5> widths {1, 1, 3, 1, 1};
    for (size_t i = 0; i < runs.size(); ++i) {
        if (std::abs(runs[i] - widths[i] * module) > tolerance)
            return false;
    }
    return true;
}

/// The five runs along a line through a dark pixel, outwards from it both ways, and how far back the middle
/// one starts; nothing when the line does not hold them within `range` pixels either way.
std::optional<std::pair<std::array<int, 5>, int>> runsThrough(
    const Threshold &image, int x, int y, int dx, int dy, int range)
{
    const auto inside = [&](int step) {
        const int px = x + step * dx, py = y + step * dy;
        return px >= 0 && py >= 0 && px < image.width() && py < image.height();
    };
    const auto dark = [&](int step) { return image.dark(x + step * dx, y + step * dy); };
    int back = 0;
    while (back < range && inside(-back - 1) && dark(-back - 1))
        ++back;
    int ahead = 0;
    while (ahead < range && inside(ahead + 1) && dark(ahead + 1))
        ++ahead;
    std::array<int, 5> runs {0, 0, back + ahead + 1, 0, 0};
    // Outwards from the middle run: light, then dark, each way.
    for (const int sign : {-1, 1}) {
        int step = sign < 0 ? -back - 1 : ahead + 1;
        for (int i = 1; i <= 2; ++i) {
            const bool wantDark = i == 2;
            int length = 0;
            while (length <= range && inside(step) && dark(step) == wantDark) {
                ++length;
                step += sign;
            }
            if (length == 0 || length > range)
                return std::nullopt;
            runs[size_t(2 + sign * i)] = length;
        }
    }
    return std::pair(runs, back);
}

/// Finder-pattern candidates found the way the detector looks for them, with its most lenient tolerances: a
/// 1:1:3:1:1 run on every third row with room in front, confirmed down the column and along both diagonals
/// through its middle, one per pattern. Counting stops past `limit`.
int finderCandidates(const QImage &grey, int limit)
{
    const Threshold image(grey);
    struct Candidate {
        double x, y, size;
    };
    std::vector<Candidate> found;
    std::vector<int> starts;
    std::vector<int> lengths;
    for (int y = 2; y < image.height(); y += 3) {
        // Runs of the row, the first one dark.
        starts.clear();
        lengths.clear();
        int x = 0;
        while (x < image.width() && !image.dark(x, y))
            ++x;
        while (x < image.width()) {
            const bool dark = image.dark(x, y);
            const int start = x;
            while (x < image.width() && image.dark(x, y) == dark)
                ++x;
            starts.push_back(start);
            lengths.push_back(x - start);
        }
        // Dark runs sit at even indexes.
        for (size_t i = 0; i + 4 < lengths.size(); i += 2) {
            const std::array<int, 5> row {lengths[i], lengths[i + 1], lengths[i + 2], lengths[i + 3], lengths[i + 4]};
            const int width = std::accumulate(row.begin(), row.end(), 0);
            // A light run at least half a module wide, or the image's edge, in front.
            if (!finderRuns(row, 0.5) || (i > 0 && lengths[i - 1] < width / 14.0 - 1))
                continue;
            const int middle = starts[i + 2] + row[2] / 2;
            const auto column = runsThrough(image, middle, y, 0, 1, width * 2);
            if (!column || !finderRuns(column->first, 0.75))
                continue;
            // Confirmed on both diagonals through the middle as well, as the detector does.
            const int centreY = y - column->second + column->first[2] / 2;
            int spreadMin = width, spreadMax = width;
            bool diagonals = true;
            for (const int dy : {1, -1}) {
                const auto diagonal = runsThrough(image, middle, centreY, 1, dy, width * 2);
                diagonals = diagonals && diagonal && finderRuns(diagonal->first, 0.75);
                if (!diagonals)
                    break;
                const int spread = std::accumulate(diagonal->first.begin(), diagonal->first.end(), 0);
                spreadMin = std::min(spreadMin, spread);
                spreadMax = std::max(spreadMax, spread);
            }
            const int height = std::accumulate(column->first.begin(), column->first.end(), 0);
            spreadMin = std::min(spreadMin, height);
            spreadMax = std::max(spreadMax, height);
            if (!diagonals || spreadMax > 5 * spreadMin)
                continue;
            const Candidate candidate {double(middle), double(centreY), (width + height) / 2.0};
            const bool known = std::any_of(found.begin(), found.end(), [&](const Candidate &other) {
                return std::hypot(candidate.x - other.x, candidate.y - other.y) < other.size / 2;
            });
            if (known)
                continue;
            found.push_back(candidate);
            if (int(found.size()) > limit)
                return int(found.size());
        }
    }
    return int(found.size());
}

QList<QRScanner::Code> decoded(const QImage &grey)
{
    using Decode = void(const QImage &, QList<QRScanner::Code> &);
    static Decode *const decode
        = SideModule::resolve(&quillmint_qr_decode, "libquillmint-qr.so", "quillmint_qr_decode");
    QList<QRScanner::Code> codes;
    if (decode)
        decode(grey, codes);
    return codes;
}

} // namespace

namespace QRScanner {

QList<Code> locate(const QImage &image)
{
    if (image.isNull())
        return {};
    // Full resolution first; each smaller level blurs away fine detail, be it noise, decoy patterns or
    // the modules of a small code, and gives large blurred codes another chance.
    for (QImage level = greyLevels(image);; level = halved(level)) {
        // A code needs three finder patterns; a level with fewer cannot hold one, and most screens
        // without a code end here without a detector run.
        const int candidates = finderCandidates(level, finderCandidateLimit);
        if (candidates >= finderPatternsPerCode && candidates <= finderCandidateLimit) {
            if (QList<Code> codes = decoded(level); !codes.isEmpty()) {
                const double scale = double(image.width()) / level.width();
                for (Code &code : codes)
                    code.centre *= scale;
                return codes;
            }
        }
        if (std::min(level.width(), level.height()) / 2 < smallestLevelSide)
            return {};
    }
}

QStringList read(const QImage &image)
{
    QStringList payloads;
    for (const Code &code : locate(image))
        payloads.append(code.text);
    return payloads;
}

} // namespace QRScanner
