<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
    <context>
        <name>Backup</name>
        <message>
            <source>En az 8 karakter</source>
            <translation>Al menos 8 caracteres</translation>
        </message>
        <message>
            <source>Parolalar aynı değil</source>
            <translation>Las contraseñas no coinciden</translation>
        </message>
    </context>
    <context>
        <name>Cli</name>
        <message>
            <source>Kullanım:
  quillmint [quillmint://…]                 uygulamayı başlatır
  quillmint totp ANAHTAR [--algorithm SHA1|SHA256|SHA512] [--digits N] [--period N] [--at UNIX]
                                            tek bir kod üretir (ANAHTAR - ise standart girdiden okunur)
  quillmint parse [DOSYA|-] [--password-file D]
                                            içe aktarmanın ekleyeceği hesapları JSON olarak yazar
  quillmint code [ARAMA] [--at UNIX]        eşleşen ilk hesabın kodunu yazar
  quillmint list [--json]                   hesapları listeler (anahtarlar asla yazılmaz)
  quillmint export DOSYA --password-file D  bütün hesapların şifreli yedeğini yazar
  quillmint --help | --version

Parolalar argüman olarak alınmaz: --password-file - standart girdinin ilk satırını okur.
Çıkış durumu: 0 tamam, 1 işlem başarısız, 2 kullanım hatası.
</source>
            <translation>Uso:
  quillmint [quillmint://…]                 inicia la aplicación
  quillmint totp CLAVE [--algorithm SHA1|SHA256|SHA512] [--digits N] [--period N] [--at UNIX]
                                            genera un código (CLAVE - la lee de la entrada estándar)
  quillmint parse [ARCHIVO|-] [--password-file A]
                                            muestra en JSON las cuentas que añadiría una importación
  quillmint code [BÚSQUEDA] [--at UNIX]     muestra el código de la primera cuenta que coincide
  quillmint list [--json]                   lista las cuentas (nunca muestra las claves)
  quillmint export ARCHIVO --password-file A  escribe una copia cifrada de todas las cuentas
  quillmint --help | --version

Las contraseñas nunca se toman de los argumentos: --password-file - lee la primera línea de la entrada estándar.
Estado de salida: 0 hecho, 1 la operación falló, 2 error de uso.
</translation>
        </message>
        <message>
            <source>totp tek bir ANAHTAR bekler.</source>
            <translation>totp espera exactamente una CLAVE.</translation>
        </message>
        <message>
            <source>Bilinmeyen algoritma: %1</source>
            <translation>Algoritmo desconocido: %1</translation>
        </message>
        <message>
            <source>--digits bir tam sayı olmalı.</source>
            <translation>--digits debe ser un número entero.</translation>
        </message>
        <message>
            <source>--period bir tam sayı olmalı.</source>
            <translation>--period debe ser un número entero.</translation>
        </message>
        <message>
            <source>--at bir Unix zamanı (saniye) olmalı.</source>
            <translation>--at debe ser una hora Unix (segundos).</translation>
        </message>
        <message>
            <source>parse en çok bir DOSYA bekler.</source>
            <translation>parse espera como máximo un ARCHIVO.</translation>
        </message>
        <message>
            <source>Standart girdi hem dosya hem parola için kullanılamaz.</source>
            <translation>La entrada estándar no puede usarse a la vez para el archivo y la contraseña.</translation>
        </message>
        <message>
            <source>Yedek dosyası için --password-file gerekli.</source>
            <translation>Un archivo de copia de seguridad necesita --password-file.</translation>
        </message>
        <message>
            <source>Bilinmeyen komut: %1</source>
            <translation>Orden desconocida: %1</translation>
        </message>
        <message>
            <source>Parola dosyası okunamadı: %1</source>
            <translation>No se pudo leer el archivo de contraseña: %1</translation>
        </message>
        <message>
            <source>Yardım için: quillmint --help</source>
            <translation>Para obtener ayuda: quillmint --help</translation>
        </message>
        <message>
            <source>%1 bir değer bekler.</source>
            <translation>%1 espera un valor.</translation>
        </message>
        <message>
            <source>Bilinmeyen seçenek: %1</source>
            <translation>Opción desconocida: %1</translation>
        </message>
        <message>
            <source>Anahtarlığa ulaşılamadı. Gizli Servis (Secret Service, ör. gnome-keyring) çalışıyor mu?</source>
            <translation>No se pudo acceder al llavero. ¿Está en marcha un Secret Service (p. ej. gnome-keyring)?</translation>
        </message>
        <message>
            <source>code en çok bir ARAMA bekler.</source>
            <translation>code espera como máximo una BÚSQUEDA.</translation>
        </message>
        <message>
            <source>%1 hesabının anahtarı anahtarlıkta yok.</source>
            <translation>La clave de %1 no está en el llavero.</translation>
        </message>
        <message>
            <source>list başka argüman almaz.</source>
            <translation>list no admite otros argumentos.</translation>
        </message>
        <message>
            <source>export tek bir DOSYA bekler.</source>
            <translation>export espera exactamente un ARCHIVO.</translation>
        </message>
        <message>
            <source>export için --password-file gerekli.</source>
            <translation>export necesita --password-file.</translation>
        </message>
        <message>
            <source>Yedeğe yazılacak hesap yok.</source>
            <translation>No hay cuentas que copiar.</translation>
        </message>
        <message>
            <source>Parola en az 8 karakter olmalı.</source>
            <translation>La contraseña debe tener al menos 8 caracteres.</translation>
        </message>
        <message>
            <source>Yedek şifrelenemedi.</source>
            <translation>No se pudo cifrar la copia de seguridad.</translation>
        </message>
        <message>
            <source>Anahtarlık kilitli. Kilidini açıp yeniden dene.</source>
            <translation>El llavero está bloqueado. Desbloquéalo y vuelve a intentarlo.</translation>
        </message>
        <message>
            <source>Hesap dosyası okunamadı ve olduğu gibi bırakıldı: %1</source>
            <translation>No se pudo leer el archivo de cuentas y se dejó tal como está: %1</translation>
        </message>
    </context>
    <context>
        <name>HealthIssue</name>
        <message>
            <source>Aynı anahtar birden çok hesapta</source>
            <translation>La misma clave está en varias cuentas</translation>
        </message>
        <message>
            <source>Kısa anahtar</source>
            <translation>Clave corta</translation>
        </message>
        <message numerus="yes">
            <source>%n hesabın yedek kodu yok</source>
            <translation>
                <numerusform>%n cuenta no tiene códigos de respaldo</numerusform>
                <numerusform>%n cuentas no tienen códigos de respaldo</numerusform>
            </translation>
        </message>
        <message>
            <source>Hiç şifreli yedek almadın</source>
            <translation>Nunca has hecho una copia de seguridad cifrada</translation>
        </message>
        <message numerus="yes">
            <source>Son yedekten sonra %n hesap eklendi</source>
            <translation>
                <numerusform>Se añadió %n cuenta después de la última copia</numerusform>
                <numerusform>Se añadieron %n cuentas después de la última copia</numerusform>
            </translation>
        </message>
        <message>
            <source>Kilit kapalı</source>
            <translation>El bloqueo está desactivado</translation>
        </message>
        <message>
            <source>Aynı hesap iki kez eklenmiş olabilir. Fazlasını sil.</source>
            <translation>Puede que la misma cuenta se haya añadido dos veces. Elimina la sobrante.</translation>
        </message>
        <message>
            <source>Anahtar 80 bitten kısa. Sitede 2FA'yı kapatıp yeniden açarak yeni anahtar al.</source>
            <translation>La clave tiene menos de 80 bits. Desactiva y vuelve a activar la 2FA en el sitio para obtener una clave nueva.</translation>
        </message>
        <message>
            <source>Bilgisayarına ulaşamazsan bu sitelere ancak yedek kodlarla girersin. Sitenin verdiği kodları hesabın yanına kaydet.</source>
            <translation>Si no puedes acceder a tu ordenador, solo entrarás en estos sitios con los códigos de respaldo. Guarda junto a la cuenta los códigos que te dio el sitio.</translation>
        </message>
        <message>
            <source>Bilgisayar kaybolursa hesaplarına ulaşamazsın. Ayarlar › Veri'den şifreli yedek al.</source>
            <translation>Si pierdes el ordenador, no podrás acceder a tus cuentas. Haz una copia cifrada en Ajustes › Datos.</translation>
        </message>
        <message>
            <source>Yeni hesaplar yedekte yok. Ayarlar › Veri'den yeni yedek al.</source>
            <translation>Las cuentas nuevas no están en la copia. Haz una copia nueva en Ajustes › Datos.</translation>
        </message>
        <message>
            <source>Bilgisayarını başkası kullanırsa kodlarını görebilir. Ayarlar › Güvenlik'ten kilidi aç.</source>
            <translation>Cualquiera que use tu ordenador puede ver tus códigos. Activa el bloqueo en Ajustes › Seguridad.</translation>
        </message>
    </context>
    <context>
        <name>ImportError</name>
        <message>
            <source>%1 yedeği şifreli. Uygulamadan şifresiz dışa aktar ve yeniden dene; dosyayı işin bitince sil.</source>
            <translation>La copia de %1 está cifrada. Expórtala desde la aplicación sin cifrado y vuelve a intentarlo; borra el archivo cuando termines.</translation>
        </message>
        <message>
            <source>Bu içerikte iki adımlı doğrulama hesabı bulunamadı.</source>
            <translation>No se encontró ninguna cuenta de verificación en dos pasos en este contenido.</translation>
        </message>
        <message>
            <source>Sayaç tabanlı (HOTP) hesaplar desteklenmiyor. Yalnız zaman tabanlı (TOTP) kodlar eklenir.</source>
            <translation>Las cuentas basadas en contador (HOTP) no son compatibles. Solo se añaden códigos basados en tiempo (TOTP).</translation>
        </message>
        <message>
            <source>Parola yanlış ya da dosya bozuk.</source>
            <translation>La contraseña es incorrecta o el archivo está dañado.</translation>
        </message>
        <message>
            <source>Dosya okunamadı.</source>
            <translation>No se pudo leer el archivo.</translation>
        </message>
    </context>
    <context>
        <name>ManualAdd</name>
        <message>
            <source>Anahtar geçersiz. Yalnız A–Z ve 2–7 karakterleri olur.</source>
            <translation>Clave no válida. Solo se admiten los caracteres A–Z y 2–7.</translation>
        </message>
    </context>
    <context>
        <name>Scan</name>
        <message>
            <source>QR kod bir 2FA hesabı içermiyor.</source>
            <translation>El código QR no contiene una cuenta 2FA.</translation>
        </message>
    </context>
    <context>
        <name>Store</name>
        <message>
            <source>Anahtarlığa yazılamadı. Hesap eklenmedi.</source>
            <translation>No se pudo escribir en el llavero. No se añadió ninguna cuenta.</translation>
        </message>
        <message numerus="yes">
            <source>%n hesap eklendi.</source>
            <translation>
                <numerusform>Se añadió %n cuenta.</numerusform>
                <numerusform>Se añadieron %n cuentas.</numerusform>
            </translation>
        </message>
        <message>
            <source>Yeni hesap yok, hepsi zaten ekli.</source>
            <translation>No hay cuentas nuevas; todas ya están añadidas.</translation>
        </message>
        <message>
            <source>Anahtarlığa yazılamadı.</source>
            <translation>No se pudo escribir en el llavero.</translation>
        </message>
        <message>
            <source>Şifreli yedek kaydedildi.</source>
            <translation>Copia de seguridad cifrada guardada.</translation>
        </message>
        <message>
            <source>%1 sıradan bir dosya değil. Yedeği başka bir yere kaydet.</source>
            <translation>%1 no es un archivo normal. Guarda la copia de seguridad en otro lugar.</translation>
        </message>
        <message>
            <source>Hesap dosyası okunamadı. Eski dosya %1 olarak saklandı.</source>
            <translation>No se pudo leer el archivo de cuentas. El archivo anterior se guardó como %1.</translation>
        </message>
    </context>
    <context>
        <name>URLCommands</name>
        <message>
            <source>%1 için hesap bulunamadı.</source>
            <translation>No se encontró ninguna cuenta para %1.</translation>
        </message>
    </context>
</TS>
