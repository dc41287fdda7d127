#include "import/importer.h"

#include <benchmark/benchmark.h>

#include <QJsonDocument>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

constexpr int accountCount = 10000;

/// An unencrypted Aegis export of `accountCount` entries, in the shape Aegis writes.
const QString &aegisExport()
{
    static const QString text = []() -> QString {
        QString entries;
        for (int i = 0; i < accountCount; ++i) {
            if (i)
                entries += u',';
            entries += uR"({"type":"totp","uuid":"01234567-89ab-cdef-0123-456789abcdef","name":"user%1@example.com",)"
                       R"("issuer":"Service %1","note":"","favorite":false,"icon":null,)"
                       R"("info":{"secret":"JBSWY3DPEHPK3PXP%2","algo":"SHA1","digits":6,"period":30}})"_s.arg(i)
                           .arg(QChar(u'A' + i % 26));
        }
        return uR"({"version":1,"header":{"slots":null,"params":null},"db":{"version":2,"entries":[)"_s + entries
            + u"]}}"_s;
    }();
    return text;
}

/// `accountCount` links, one a line, as a plain-text export has them.
const QString &linkText()
{
    static const QString text = []() -> QString {
        QString lines;
        for (int i = 0; i < accountCount; ++i)
            lines += u"otpauth://totp/Service%20%1:user%1%40example.com?secret=JBSWY3DPEHPK3PXP&issuer=Service%20%1"
                     "&algorithm=SHA1&digits=6&period=30\n"_s.arg(i);
        return lines;
    }();
    return text;
}

// Importer::parse of one of the generated inputs.
void parse(benchmark::State &state, const QString &(*input)())
{
    const QString &text = input();
    for (auto _ : state) {
        const ImportResult result = Importer::parse(text);
        if (!result.ok() || result.accounts().size() != accountCount)
            state.SkipWithError("unexpected result");
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * accountCount);
}

void baselineJsonDocument(benchmark::State &state)
{
    const QString &text = aegisExport();
    for (auto _ : state) {
        // The same UTF-8 conversion the parser makes, then Qt's JSON reader alone.
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        benchmark::DoNotOptimize(document);
    }
    state.SetItemsProcessed(state.iterations() * accountCount);
}

void baselineLinkScan(benchmark::State &state)
{
    const QString &text = linkText();
    static const QRegularExpression pattern(
        u"otpauth(-migration)?://[^\\s\"'<>]+"_s, QRegularExpression::UseUnicodePropertiesOption);
    for (auto _ : state) {
        qsizetype found = 0;
        for (const QRegularExpressionMatch &match : pattern.globalMatch(text))
            found += match.capturedLength();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * accountCount);
}

} // namespace

BENCHMARK_CAPTURE(parse, aegis, aegisExport)->Unit(benchmark::kMillisecond);
BENCHMARK(baselineJsonDocument)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parse, links, linkText)->Unit(benchmark::kMillisecond);
BENCHMARK(baselineLinkScan)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
