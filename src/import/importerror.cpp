#include "import/importerror.h"

#include <QCoreApplication>
#include <QStringList>

QString ImportError::message() const
{
    switch (kind) {
    case Kind::encrypted:
        return QCoreApplication::translate("ImportError",
            "%1 yedeği şifreli. Uygulamadan şifresiz dışa aktar ve yeniden dene; dosyayı işin bitince sil.")
            .arg(appName);
    case Kind::nothingFound:
        return QCoreApplication::translate("ImportError", "Bu içerikte iki adımlı doğrulama hesabı bulunamadı.");
    case Kind::hotp:
        return QCoreApplication::translate(
            "ImportError", "Sayaç tabanlı (HOTP) hesaplar desteklenmiyor. Yalnız zaman tabanlı (TOTP) kodlar eklenir.");
    case Kind::wrongPassword:
        return QCoreApplication::translate("ImportError", "Parola yanlış ya da dosya bozuk.");
    case Kind::badFile:
        return QCoreApplication::translate("ImportError", "Dosya okunamadı.");
    case Kind::nothingUsable:
        return QCoreApplication::translate("ImportError", "Bu içerikte eklenebilecek hesap yok. %1")
            .arg(skips.message());
    }
    return {};
}

bool ImportError::passwordCanOpen() const
{
    return kind == Kind::encrypted && (appName == u"Aegis" || appName == u"2FAS");
}

QString ImportSkips::message() const
{
    if (!any())
        return {};
    QStringList reasons;
    if (counter > 0)
        reasons.append(QCoreApplication::translate("ImportError", "%n sayaç tabanlı (HOTP)", nullptr, counter));
    if (steam > 0)
        reasons.append(QCoreApplication::translate("ImportError", "%n Steam", nullptr, steam));
    if (unsupported > 0)
        reasons.append(QCoreApplication::translate("ImportError", "%n desteklenmeyen türde", nullptr, unsupported));
    if (damaged > 0)
        reasons.append(QCoreApplication::translate("ImportError", "%n bozuk", nullptr, damaged));
    return QCoreApplication::translate("ImportError", "%n hesap alınmadı: %1.", nullptr, total())
        .arg(reasons.join(u", "));
}
