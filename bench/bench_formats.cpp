#include "import/importer.h"

#include <benchmark/benchmark.h>

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

constexpr int accountCount = 10000;
const QString key = u"JBSWY3DPEHPK3PXP"_s;

/// `accountCount` entries made by `entry(i)`, joined by `separator` between `head` and `tail`.
template <typename Entry>
QString generated(const QString &head, Entry entry, const QString &separator, const QString &tail)
{
    QString text = head;
    for (int i = 0; i < accountCount; ++i) {
        if (i)
            text += separator;
        text += entry(i);
    }
    return text + tail;
}

const QString &andOTP()
{
    static const QString text = generated(
        u"["_s,
        [](int i) {
            return uR"({"secret":"%1","issuer":"Service %2","label":"user%2@example.com","digits":6,"type":"TOTP",)"
                   R"("algorithm":"SHA1","thumbnail":"Default","last_used":1700000000000,"used_frequency":0,)"
                   R"("period":30,"tags":[]})"_s.arg(key)
                       .arg(i);
        },
        u","_s, u"]"_s);
    return text;
}

const QString &freeOTPPlus()
{
    static const QString order = generated(
        u"\"tokenOrder\":["_s, [](int i) { return uR"("Service %1:user%1@example.com")"_s.arg(i); }, u","_s, u"]"_s);
    static const QString text = generated(
        u"{\"tokens\":["_s,
        [](int i) {
            return uR"({"algo":"SHA1","counter":0,"digits":6,"issuerExt":"Service %1","issuerInt":"Service %1",)"
                   R"("label":"user%1@example.com","period":30,)"
                   R"("secret":[72,101,108,108,111,33,-34,-83,-66,-17],"type":"TOTP"})"_s.arg(i);
        },
        u","_s, u"],"_s + order + u"}"_s);
    return text;
}

const QString &bitwardenJSON()
{
    static const QString text = generated(
        u"{\"encrypted\":false,\"folders\":[],\"items\":["_s,
        [](int i) {
            // Half bare keys, half links, as a vault with keys from both the app and the browser holds them.
            const QString totp = i % 2
                ? u"otpauth://totp/Service%20%1:user%1%40example.com?secret=%2&issuer=Service%20%1"_s.arg(i).arg(key)
                : key;
            return uR"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e","organizationId":null,"folderId":null,"type":1,)"
                   R"("reprompt":0,"name":"Service %1","notes":null,"favorite":false,)"
                   R"("login":{"uris":[{"match":null,"uri":"https://service%1.example.com"}],)"
                   R"("username":"user%1@example.com","password":"hunter2","totp":"%2"},"collectionIds":null})"_s.arg(i)
                       .arg(totp);
        },
        u","_s, u"]}"_s);
    return text;
}

const QString &bitwardenCSV()
{
    static const QString text = generated(
        u"folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,login_password,login_totp\n"_s,
        [](int i) {
            return u",,login,\"Service %1, Inc.\",\"a note\nover two lines\",,0,https://service%1.example.com,"
                   "user%1@example.com,\"pass\"\"word\",%2"_s.arg(i)
                       .arg(key);
        },
        u"\n"_s, u"\n"_s);
    return text;
}

const QString &proton()
{
    static const QString text = generated(
        u"{\"version\":1,\"entries\":["_s,
        [](int i) {
            return uR"({"id":"%1","content":{"uri":"otpauth://totp/user%1%40example.com?secret=%2&issuer=Service%20%1)"
                   R"(&algorithm=SHA1&digits=6&period=30","entry_type":"Totp","name":"user%1@example.com"},"note":null})"_s
                       .arg(i)
                       .arg(key);
        },
        u","_s, u"]}"_s);
    return text;
}

const QString &lastPass()
{
    static const QString text = generated(
        uR"({"deviceId":"","deviceSecret":"","localDeviceId":"","deviceName":"","version":3,"accounts":[)"_s,
        [](int i) {
            return uR"({"accountID":"","issuerName":"Service %1","originalIssuerName":"Service %1",)"
                   R"("userName":"user%1@example.com","originalUserName":"user%1@example.com","pushNotification":false,)"
                   R"("secret":"%2","timeStep":30,"digits":6,"creationTimestamp":1700000000000,"isFavorite":false,)"
                   R"("algorithm":"SHA1","folderData":{"folderId":0,"position":%1}})"_s.arg(i)
                       .arg(key);
        },
        u","_s, u"],\"folders\":[]}"_s);
    return text;
}

const QString &authenticatorPro()
{
    static const QString text = generated(
        u"{\"Authenticators\":["_s,
        [](int i) {
            return uR"({"Type":2,"Icon":"service","Issuer":"Service %1","Username":"user%1@example.com",)"
                   R"("Secret":"%2","Pin":null,"Algorithm":0,"Digits":6,"Period":30,"Counter":0,"Ranking":%1,)"
                   R"("CopyCount":0})"_s.arg(i)
                       .arg(key);
        },
        u","_s, u"],\"Categories\":[],\"AuthenticatorCategories\":[],\"CustomIcons\":[]}"_s);
    return text;
}

/// The baseline the readers are weighed against: the link reader over as many links.
const QString &links()
{
    static const QString text = generated(
        QString(),
        [](int i) {
            return u"otpauth://totp/Service%20%1:user%1%40example.com?secret=%2&issuer=Service%20%1"
                   "&algorithm=SHA1&digits=6&period=30"_s.arg(i)
                       .arg(key);
        },
        u"\n"_s, u"\n"_s);
    return text;
}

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
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}

// Qt's JSON reader alone over the same text, with the same UTF-8 conversion the parser makes.
void jsonDocument(benchmark::State &state, const QString &(*input)())
{
    const QString &text = input();
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        benchmark::DoNotOptimize(document);
    }
    state.SetItemsProcessed(state.iterations() * accountCount);
}

} // namespace

BENCHMARK_CAPTURE(parse, baseline_links, links)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parse, andOTP, andOTP)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(jsonDocument, andOTP, andOTP)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parse, freeOTPPlus, freeOTPPlus)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(jsonDocument, freeOTPPlus, freeOTPPlus)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parse, bitwardenJSON, bitwardenJSON)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(jsonDocument, bitwardenJSON, bitwardenJSON)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parse, bitwardenCSV, bitwardenCSV)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parse, proton, proton)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(jsonDocument, proton, proton)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parse, lastPass, lastPass)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(jsonDocument, lastPass, lastPass)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parse, authenticatorPro, authenticatorPro)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(jsonDocument, authenticatorPro, authenticatorPro)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
