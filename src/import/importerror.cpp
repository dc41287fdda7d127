#include "import/importerror.h"

#include <QCoreApplication>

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
    }
    return {};
}
