<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AboutView</name>
    <message>
        <source>Masaüstü için iki adımlı doğrulama</source>
        <translation>Verificación en dos pasos para el escritorio</translation>
    </message>
    <message>
        <source>Sürüm %1 (%2) · Linux</source>
        <translation>Versión %1 (%2) · Linux</translation>
    </message>
    <message>
        <source>Geri bildirim gönder</source>
        <translation>Enviar comentarios</translation>
    </message>
    <message>
        <source>Kapat</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Quillmint hakkında</source>
        <translation>Acerca de Quillmint</translation>
    </message>
    <message>
        <source>Sistem tepsisi</source>
        <translation>Bandeja del sistema</translation>
    </message>
    <message>
        <source>Bütün kodlar tek tıkla, kalan süreyle</source>
        <translation>Todos los códigos con un clic, con el tiempo restante</translation>
    </message>
    <message>
        <source>Kısayol</source>
        <translation>Atajo</translation>
    </message>
    <message>
        <source>Arama paneli: kodu kopyala ya da öndeki uygulamaya yaz</source>
        <translation>Panel de búsqueda: copia el código o escríbelo en la aplicación activa</translation>
    </message>
    <message>
        <source>QR tarama</source>
        <translation>Escaneo QR</translation>
    </message>
    <message>
        <source>Ekrandaki QR kodu telefona gerek kalmadan ekle</source>
        <translation>Añade el código QR de la pantalla sin necesitar el teléfono</translation>
    </message>
    <message>
        <source>Kilit</source>
        <translation>Bloqueo</translation>
    </message>
    <message>
        <source>Uygulama kilitli açılır, kodlar parolayla görünür</source>
        <translation>La aplicación se abre bloqueada; los códigos se ven con tu contraseña</translation>
    </message>
    <message>
        <source>İçe aktar</source>
        <translation>Importar</translation>
    </message>
    <message>
        <source>Google Authenticator, 2FAS, Aegis, otpauth bağlantıları</source>
        <translation>Google Authenticator, 2FAS, Aegis, enlaces otpauth</translation>
    </message>
    <message numerus="yes">
        <source>Hesap: %n</source>
        <translation>
            <numerusform>Cuentas: %n</numerusform>
            <numerusform>Cuentas: %n</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AccountRow</name>
    <message>
        <source>Kopyala</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>bu site</source>
        <translation>este sitio</translation>
    </message>
    <message>
        <source>Adsız hesap</source>
        <translation>Cuenta sin nombre</translation>
    </message>
    <message>
        <source>kod %1</source>
        <translation>código %1</translation>
    </message>
    <message>
        <source>kod hazır değil</source>
        <translation>código aún no disponible</translation>
    </message>
    <message numerus="yes">
        <source>%n saniye kaldı</source>
        <translation>
            <numerusform>queda %n segundo</numerusform>
            <numerusform>quedan %n segundos</numerusform>
        </translation>
    </message>
    <message>
        <source>Kilitli</source>
        <translation>Bloqueado</translation>
    </message>
</context>
<context>
    <name>AccountRowDelegate</name>
    <message>
        <source>Hesaplar</source>
        <translation>Cuentas</translation>
    </message>
</context>
<context>
    <name>AppLanguage</name>
    <message>
        <source>Sistem dili</source>
        <translation>Idioma del sistema</translation>
    </message>
</context>
<context>
    <name>AppLock</name>
    <message>
        <source>kodlarını göstermek</source>
        <translation>mostrar tus códigos</translation>
    </message>
</context>
<context>
    <name>AppTheme</name>
    <message>
        <source>Açık</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Koyu</source>
        <translation>Oscuro</translation>
    </message>
    <message>
        <source>Sistem</source>
        <translation>Sistema</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>%1 klasörü oluşturulamadı.</source>
        <translation>No se pudo crear la carpeta %1.</translation>
    </message>
</context>
<context>
    <name>BackgroundNotice</name>
    <message>
        <source>Quillmint sistem tepsisinde çalışıyor</source>
        <translation>Quillmint se está ejecutando en la bandeja del sistema</translation>
    </message>
    <message>
        <source>Pano kaydedilmeye devam eder. Hızlı paneli kısayolla aç; pencereyi açmak ya da çıkmak için sistem tepsisindeki ikona tıkla.</source>
        <translation>El portapapeles sigue vigilado. Abre el panel rápido con el atajo; para abrir la ventana o salir, haz clic en el icono de la bandeja del sistema.</translation>
    </message>
    <message>
        <source>Tamam</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Bir daha gösterme</source>
        <translation>No volver a mostrar</translation>
    </message>
</context>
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
    <name>BackupCodesSheet</name>
    <message>
        <source>Ekle</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>%1 yedek kodları</source>
        <translation>Códigos de respaldo de %1</translation>
    </message>
    <message>
        <source>Site 2FA&apos;yı açarken tek kullanımlık kurtarma kodları verir. Bilgisayarına ulaşamazsan bunlarla girersin. Kodlar anahtarlıkta durur.</source>
        <translation>Al activar la 2FA, el sitio te da códigos de recuperación de un solo uso. Si no puedes acceder a tu ordenador, entras con ellos. Los códigos se guardan en el llavero.</translation>
    </message>
    <message>
        <source>Kodları yapıştır (her satıra ya da boşlukla ayrılmış)</source>
        <translation>Pega los códigos (uno por línea o separados por espacios)</translation>
    </message>
    <message>
        <source>Vazgeç</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Kaydet</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Kullanıldı</source>
        <translation>Usado</translation>
    </message>
    <message>
        <source>Kopyala</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Sil</source>
        <translation>Eliminar</translation>
    </message>
    <message numerus="yes">
        <source>%n kod kullanılmadı</source>
        <translation>
            <numerusform>%n código sin usar</numerusform>
            <numerusform>%n códigos sin usar</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Cli</name>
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
    <message>
        <source>import tek bir DOSYA bekler.</source>
        <translation>import espera exactamente un ARCHIVO.</translation>
    </message>
    <message>
        <source>Quillmint başlatılamadı ya da yanıt vermedi.</source>
        <translation>No se pudo iniciar Quillmint o no respondió.</translation>
    </message>
    <message>
        <source>Oturum parolası: </source>
        <translation>Contraseña de la sesión: </translation>
    </message>
    <message>
        <source>Kodlar kilitli: oturum parolanı terminalde gir ya da %1 ile ver.</source>
        <translation>Los códigos están bloqueados: escribe la contraseña de tu sesión en la terminal o indícala con %1.</translation>
    </message>
    <message>
        <source>Oturum parolası doğrulanamadı; kodlar kilitli kaldı.</source>
        <translation>No se pudo verificar la contraseña de la sesión; los códigos siguen bloqueados.</translation>
    </message>
    <message>
        <source>Standart girdi iki parola için kullanılamaz.</source>
        <translation>La entrada estándar no puede usarse para las dos contraseñas.</translation>
    </message>
    <message>
        <source>Quillmint çalışıyor ama yanıt vermiyor.</source>
        <translation>Quillmint se está ejecutando pero no responde.</translation>
    </message>
    <message>
        <source>Dosya çok büyük: en çok %1 MiB içe aktarılabilir.</source>
        <translation>El archivo es demasiado grande: se pueden importar como máximo %1 MiB.</translation>
    </message>
    <message>
        <source>Kullanım:
  quillmint [quillmint://…]                 uygulamayı başlatır
  quillmint totp ANAHTAR [--algorithm SHA1|SHA256|SHA512] [--digits N] [--period N] [--at UNIX]
                                            tek bir kod üretir (ANAHTAR - ise standart girdiden okunur)
  quillmint parse [DOSYA|-] [--password-file D]
                                            içe aktarmanın ekleyeceği hesapları JSON olarak yazar
  quillmint code [ARAMA] [--at UNIX] [--password-file D]
                                            eşleşen ilk hesabın kodunu yazar
  quillmint list [--json]                   hesapları listeler (anahtarlar asla yazılmaz)
  quillmint import DOSYA [--password-file D]
                                            hesapları çalışan uygulamada gözden geçirmeye sunar
  quillmint export DOSYA --password-file D [--owner-password-file D]
                                            bütün hesapların şifreli yedeğini yazar
  quillmint export DOSYA --links [--owner-password-file D]
                                            her hesap için bir otpauth bağlantısı yazar (şifresiz)
  quillmint --help | --version

Parolalar argüman olarak alınmaz: --password-file - standart girdinin ilk satırını okur.
Kilit açıkken code ve export önce oturum parolanı ister: terminalden ya da code için
--password-file, export için --owner-password-file ile verilen dosyadan.
Çıkış durumu: 0 tamam, 1 işlem başarısız, 2 kullanım hatası.
</source>
        <translation>Uso:
  quillmint [quillmint://…]                 inicia la aplicación
  quillmint totp CLAVE [--algorithm SHA1|SHA256|SHA512] [--digits N] [--period N] [--at UNIX]
                                            genera un código (CLAVE - la lee de la entrada estándar)
  quillmint parse [ARCHIVO|-] [--password-file A]
                                            escribe en JSON las cuentas que añadiría una importación
  quillmint code [BÚSQUEDA] [--at UNIX] [--password-file A]
                                            escribe el código de la primera cuenta que coincide
  quillmint list [--json]                   lista las cuentas (nunca escribe las claves)
  quillmint import ARCHIVO [--password-file A]
                                            ofrece las cuentas para revisar en la aplicación en marcha
  quillmint export ARCHIVO --password-file A [--owner-password-file A]
                                            escribe una copia cifrada de todas las cuentas
  quillmint export ARCHIVO --links [--owner-password-file A]
                                            escribe un enlace otpauth por cuenta (sin cifrar)
  quillmint --help | --version

Las contraseñas nunca se toman como argumentos: --password-file - lee la primera línea de la entrada estándar.
Con el bloqueo activado, code y export piden antes tu contraseña de sesión: en el terminal o desde el
archivo dado con --password-file para code y --owner-password-file para export.
Estado de salida: 0 hecho, 1 la operación falló, 2 error de uso.
</translation>
    </message>
    <message>
        <source>Dışa aktarılacak hesap yok.</source>
        <translation>No hay cuentas que exportar.</translation>
    </message>
    <message>
        <source>--links şifresiz yazar; --password-file ile birlikte kullanılamaz.</source>
        <translation>--links escribe sin cifrar; no se puede usar con --password-file.</translation>
    </message>
</context>
<context>
    <name>CountdownRing</name>
    <message numerus="yes">
        <source>%n sn</source>
        <translation>
            <numerusform>%n s</numerusform>
            <numerusform>%n s</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EditAccountSheet</name>
    <message>
        <source>Hesabı düzenle</source>
        <translation>Editar cuenta</translation>
    </message>
    <message>
        <source>Sağlayıcı</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>Hesap</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>Anahtar, basamak sayısı ve süre değiştirilemez; değişirse kodlar yanlış olur.</source>
        <translation>La clave, el número de dígitos y el periodo no se pueden cambiar; si cambiaran, los códigos serían incorrectos.</translation>
    </message>
    <message>
        <source>Vazgeç</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Kaydet</source>
        <translation>Guardar</translation>
    </message>
</context>
<context>
    <name>EmptyAccounts</name>
    <message>
        <source>İlk hesabını ekle</source>
        <translation>Añade tu primera cuenta</translation>
    </message>
    <message>
        <source>Sitenin 2FA ayarındaki QR kodu ekranda aç, sonra bu düğmeye bas.</source>
        <translation>Abre en la pantalla el código QR de los ajustes de 2FA del sitio y pulsa este botón.</translation>
    </message>
    <message>
        <source>Ekrandaki QR kodu tara</source>
        <translation>Escanear código QR en pantalla</translation>
    </message>
    <message>
        <source>Anahtarı elle gir</source>
        <translation>Introducir clave a mano</translation>
    </message>
    <message>
        <source>İçe aktar</source>
        <translation>Importar</translation>
    </message>
</context>
<context>
    <name>HealthButton</name>
    <message>
        <source>Sağlık kontrolü: sorun yok</source>
        <translation>Revisión de seguridad: sin problemas</translation>
    </message>
    <message numerus="yes">
        <source>Sağlık kontrolü: %n uyarı</source>
        <translation>
            <numerusform>Revisión de seguridad: %n aviso</numerusform>
            <numerusform>Revisión de seguridad: %n avisos</numerusform>
        </translation>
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
        <source>Anahtar 80 bitten kısa. Sitede 2FA&apos;yı kapatıp yeniden açarak yeni anahtar al.</source>
        <translation>La clave tiene menos de 80 bits. Desactiva y vuelve a activar la 2FA en el sitio para obtener una clave nueva.</translation>
    </message>
    <message>
        <source>Bilgisayarına ulaşamazsan bu sitelere ancak yedek kodlarla girersin. Sitenin verdiği kodları hesabın yanına kaydet.</source>
        <translation>Si no puedes acceder a tu ordenador, solo entrarás en estos sitios con los códigos de respaldo. Guarda junto a la cuenta los códigos que te dio el sitio.</translation>
    </message>
    <message>
        <source>Bilgisayar kaybolursa hesaplarına ulaşamazsın. Ayarlar › Veri&apos;den şifreli yedek al.</source>
        <translation>Si pierdes el ordenador, no podrás acceder a tus cuentas. Haz una copia cifrada en Ajustes › Datos.</translation>
    </message>
    <message>
        <source>Yeni hesaplar yedekte yok. Ayarlar › Veri&apos;den yeni yedek al.</source>
        <translation>Las cuentas nuevas no están en la copia. Haz una copia nueva en Ajustes › Datos.</translation>
    </message>
    <message>
        <source>Bilgisayarını başkası kullanırsa kodlarını görebilir. Ayarlar › Güvenlik&apos;ten kilidi aç.</source>
        <translation>Cualquiera que use tu ordenador puede ver tus códigos. Activa el bloqueo en Ajustes › Seguridad.</translation>
    </message>
</context>
<context>
    <name>HealthSheet</name>
    <message>
        <source>Sağlık kontrolü</source>
        <translation>Revisión de seguridad</translation>
    </message>
    <message>
        <source>Kapat</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Sorun yok. Hesapların yedekli ve korumalı.</source>
        <translation>Sin problemas. Tus cuentas tienen copia y están protegidas.</translation>
    </message>
    <message>
        <source>Ayarlar&apos;ı aç</source>
        <translation>Abrir Ajustes</translation>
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
    <message>
        <source>Bu içerikte eklenebilecek hesap yok. %1</source>
        <translation>Aquí no hay nada que se pueda añadir. %1</translation>
    </message>
    <message numerus="yes">
        <source>%n sayaç tabanlı (HOTP)</source>
        <translation>
            <numerusform>%n basada en contador (HOTP)</numerusform>
            <numerusform>%n basadas en contador (HOTP)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Steam</source>
        <translation>
            <numerusform>%n de Steam</numerusform>
            <numerusform>%n de Steam</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n desteklenmeyen türde</source>
        <translation>
            <numerusform>%n de un tipo no admitido</numerusform>
            <numerusform>%n de un tipo no admitido</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n bozuk</source>
        <translation>
            <numerusform>%n dañada</numerusform>
            <numerusform>%n dañadas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hesap alınmadı: %1.</source>
        <translation>
            <numerusform>%n cuenta no importada: %1.</numerusform>
            <numerusform>%n cuentas no importadas: %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ImportSheet</name>
    <message>
        <source>Telefonda ⋮ › Hesapları aktar › Dışa aktar. Çıkan QR kodu telefon yansıtmayla bilgisayar ekranında aç ve Ekranı tara&apos;ya bas, ya da QR&apos;ın fotoğrafını çekip görsel olarak seç.</source>
        <translation>En el teléfono: ⋮ › Transferir cuentas › Exportar. Muestra el código QR en la pantalla del ordenador con la duplicación del teléfono y pulsa Escanear pantalla, o haz una foto del código QR y elígela como imagen.</translation>
    </message>
    <message>
        <source>Dışa aktarma yok. Her sitede 2FA ayarına girip yeni QR kodu Quillmint ile tara. Microsoft hesabındaki &quot;Onayla&quot; bildirimi yalnız Microsoft&apos;un uygulamasında çalışır.</source>
        <translation>No hay exportación. En cada sitio, abre los ajustes de 2FA y escanea el nuevo código QR con Quillmint. La notificación &quot;Aprobar&quot; de la cuenta de Microsoft solo funciona en la aplicación de Microsoft.</translation>
    </message>
    <message>
        <source>Authy dışa aktarmaya izin vermez. Hesapları sitelerden yeniden ekle.</source>
        <translation>Authy no permite exportar. Vuelve a añadir las cuentas desde los sitios.</translation>
    </message>
    <message>
        <source>Düz metin dışa aktarma otpauth bağlantıları içerir; dosyayı seç ya da yapıştır.</source>
        <translation>Una exportación en texto plano contiene enlaces otpauth; elige el archivo o pega el texto.</translation>
    </message>
    <message>
        <source>Yedeğin parolası</source>
        <translation>Contraseña de la copia</translation>
    </message>
    <message>
        <source>Parola</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Vazgeç</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Aç</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Oku</source>
        <translation>Leer</translation>
    </message>
    <message>
        <source>Başka uygulamadan içe aktar</source>
        <translation>Importar de otra aplicación</translation>
    </message>
    <message>
        <source>Kapat</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Dosyadan</source>
        <translation>Desde un archivo</translation>
    </message>
    <message>
        <source>Dosya seç…</source>
        <translation>Elegir archivo…</translation>
    </message>
    <message>
        <source>Metin ya da bağlantı yapıştır</source>
        <translation>Pega texto o un enlace</translation>
    </message>
    <message>
        <source>Uygulamaya göre</source>
        <translation>Según la aplicación</translation>
    </message>
    <message>
        <source>Ayarlar › 2FAS Yedekleri › Dışa aktar. Dosyayı seç; şifreliyse parolası sorulur.</source>
        <translation>Ajustes › Copia de seguridad de 2FAS › Exportar. Elige el archivo; si está cifrado, se te pedirá su contraseña.</translation>
    </message>
    <message>
        <source>Ayarlar › İçe/Dışa aktar › Dışa aktar, JSON. Şifreliyse parolası sorulur.</source>
        <translation>Ajustes › Importar/Exportar › Exportar, JSON. Si está cifrado, se te pedirá su contraseña.</translation>
    </message>
    <message>
        <source>Menü › Yedekler › Düz yedek (şifresiz JSON). Dosyayı seç, sonra sil.</source>
        <translation>Menú › Copias de seguridad › Copia sin cifrar (JSON). Elige el archivo y luego bórralo.</translation>
    </message>
    <message>
        <source>⋮ › Dışa aktar › JSON biçiminde. Dosyayı seç, sonra sil.</source>
        <translation>⋮ › Exportar › Formato JSON. Elige el archivo y luego bórralo.</translation>
    </message>
    <message>
        <source>Araçlar › Kasayı dışa aktar › .json ya da .csv, şifresiz. Dosyayı seç, sonra sil.</source>
        <translation>Herramientas › Exportar caja fuerte › .json o .csv, sin cifrar. Elige el archivo y luego bórralo.</translation>
    </message>
    <message>
        <source>Ayarlar › Dışa aktar, parola koymadan. Dosyayı seç, sonra sil.</source>
        <translation>Ajustes › Exportar, sin contraseña. Elige el archivo y luego bórralo.</translation>
    </message>
    <message>
        <source>Ayarlar › Hesapları aktar › Dosyaya aktar. Dosyayı seç, sonra sil.</source>
        <translation>Ajustes › Transferir cuentas › Exportar a un archivo. Elige el archivo y luego bórralo.</translation>
    </message>
    <message>
        <source>⋮ › Yedekle › Dosyaya yedekle, parola koymadan. Dosyayı seç, sonra sil.</source>
        <translation>⋮ › Copia de seguridad › A un archivo, sin contraseña. Elige el archivo y luego bórralo.</translation>
    </message>
    <message>
        <source>Ente Auth ve diğerleri</source>
        <translation>Ente Auth y otros</translation>
    </message>
    <message>
        <source>2FAS ya da Aegis yedeği (şifreli ya da değil); andOTP, FreeOTP+, Bitwarden, Proton Authenticator, LastPass ya da Authenticator Pro şifresiz yedeği; otpauth bağlantıları içeren metin dosyası ya da Quillmint şifreli yedeği.</source>
        <translation>Una copia de 2FAS o Aegis (cifrada o no); una copia sin cifrar de andOTP, FreeOTP+, Bitwarden, Proton Authenticator, LastPass o Authenticator Pro; un archivo de texto con enlaces otpauth; o una copia cifrada de Quillmint.</translation>
    </message>
</context>
<context>
    <name>LockedView</name>
    <message>
        <source>Kilitli</source>
        <translation>Bloqueado</translation>
    </message>
    <message>
        <source>Parmak iziyle aç</source>
        <translation>Desbloquear con huella</translation>
    </message>
    <message>
        <source>Parolayla aç</source>
        <translation>Desbloquear con contraseña</translation>
    </message>
    <message>
        <source>Parmak iziyle kilitle</source>
        <translation>Bloquear con huella</translation>
    </message>
    <message>
        <source>Oturum parolasıyla kilitle</source>
        <translation>Bloquear con la contraseña de la sesión</translation>
    </message>
    <message>
        <source>Kilitliyken kodlar ana pencerede, sistem tepsisinde ve arama panelinde görünmez. Bilgisayar uyuyunca ya da ekran kilitlenince uygulama da kilitlenir.</source>
        <translation>Mientras está bloqueada, los códigos no se ven en la ventana principal, la bandeja del sistema ni el panel de búsqueda. La aplicación también se bloquea cuando el ordenador se suspende o la pantalla se bloquea.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Eşleşen hesap yok.</source>
        <translation>Ninguna cuenta coincide.</translation>
    </message>
    <message>
        <source>Dosya</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Ekrandaki QR kodu tara</source>
        <translation>Escanear código QR en pantalla</translation>
    </message>
    <message>
        <source>Anahtarı elle gir…</source>
        <translation>Introducir clave a mano…</translation>
    </message>
    <message>
        <source>İçe aktar…</source>
        <translation>Importar…</translation>
    </message>
    <message>
        <source>Ayarlar…</source>
        <translation>Ajustes…</translation>
    </message>
    <message>
        <source>Çık</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Yardım</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Quillmint hakkında</source>
        <translation>Acerca de Quillmint</translation>
    </message>
    <message>
        <source>Araç çubuğu</source>
        <translation>Barra de herramientas</translation>
    </message>
    <message>
        <source>Ara</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Ekle</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>QR görselinden…</source>
        <translation>Desde una imagen QR…</translation>
    </message>
    <message>
        <source>Başka uygulamadan içe aktar…</source>
        <translation>Importar desde otra app…</translation>
    </message>
    <message>
        <source>Google Authenticator&apos;dan toplu taşı…</source>
        <translation>Traer todo desde Google Authenticator…</translation>
    </message>
    <message>
        <source>Ayarlar</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Ayarlar (Ctrl+,)</source>
        <translation>Ajustes (Ctrl+,)</translation>
    </message>
    <message>
        <source>Veriler bu bilgisayarda kalır</source>
        <translation>Los datos se quedan en este ordenador</translation>
    </message>
    <message>
        <source>Her yerden ara: </source>
        <translation>Buscar desde cualquier sitio: </translation>
    </message>
    <message>
        <source>Kodu kopyala</source>
        <translation>Copiar código</translation>
    </message>
    <message>
        <source>Yedek kodlar…</source>
        <translation>Códigos de respaldo…</translation>
    </message>
    <message>
        <source>Düzenle…</source>
        <translation>Editar…</translation>
    </message>
    <message>
        <source>Sil…</source>
        <translation>Eliminar…</translation>
    </message>
    <message>
        <source>Hesap silinsin mi?</source>
        <translation>¿Eliminar la cuenta?</translation>
    </message>
    <message>
        <source> silinir ve anahtarı anahtarlıktan kaldırılır. Siteye yeniden girebilmek için 2FA&apos;yı sitede kapatmadıysan önce yedek kodlarını kontrol et.</source>
        <translation> se eliminará y su clave se quitará del llavero. Si no has desactivado la 2FA en el sitio, revisa antes tus códigos de respaldo para poder seguir entrando.</translation>
    </message>
    <message>
        <source>Sil</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Vazgeç</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Güncellemeleri denetle…</source>
        <translation>Buscar actualizaciones…</translation>
    </message>
    <message>
        <source>Geri bildirim gönder…</source>
        <translation>Enviar comentarios…</translation>
    </message>
    <message>
        <source>Görseller (%1)</source>
        <translation>Imágenes (%1)</translation>
    </message>
    <message>
        <source>Tüm dosyalar (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Kodlar</source>
        <translation>Códigos</translation>
    </message>
    <message>
        <source>Arama panelini aç</source>
        <translation>Abrir panel de búsqueda</translation>
    </message>
    <message>
        <source>Telefona aktar…</source>
        <translation>Transferir al teléfono…</translation>
    </message>
    <message>
        <source>hesabı telefona aktarmak</source>
        <translation>transferir la cuenta a un teléfono</translation>
    </message>
    <message>
        <source>Quillmint kilitlendi</source>
        <translation>Quillmint bloqueado</translation>
    </message>
    <message>
        <source>Quillmint&apos;in kilidi açıldı</source>
        <translation>Quillmint desbloqueado</translation>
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
    <name>ManualAddSheet</name>
    <message>
        <source>Vazgeç</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Ekle</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Anahtarı elle gir</source>
        <translation>Introducir la clave a mano</translation>
    </message>
    <message>
        <source>Site &quot;QR kodu tarayamıyorum&quot; seçeneğinde bir anahtar gösterir. Onu buraya yapıştır. otpauth:// bağlantısı da olur.</source>
        <translation>En la opción &quot;No puedo escanear el código QR&quot;, el sitio muestra una clave. Pégala aquí. También vale un enlace otpauth://.</translation>
    </message>
    <message>
        <source>ad@example.com</source>
        <translation>nombre@example.com</translation>
    </message>
    <message>
        <source>Anahtar</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Sağlayıcı</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>Hesap</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>Gelişmiş</source>
        <translation>Avanzado</translation>
    </message>
    <message numerus="yes">
        <source>%n sn</source>
        <translation>
            <numerusform>%n s</numerusform>
            <numerusform>%n s</numerusform>
        </translation>
    </message>
    <message>
        <source>Algoritma</source>
        <translation>Algoritmo</translation>
    </message>
    <message>
        <source>Basamak</source>
        <translation>Dígitos</translation>
    </message>
    <message>
        <source>Süre</source>
        <translation>Periodo</translation>
    </message>
    <message>
        <source>Sağlayıcı ya da hesap adı yaz.</source>
        <translation>Escribe un proveedor o un nombre de cuenta.</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>Quillmint %1 istiyor.</source>
        <translation>Quillmint quiere %1.</translation>
    </message>
    <message>
        <source>Devam etmek için oturum parolanı gir.</source>
        <translation>Escribe la contraseña de tu sesión para continuar.</translation>
    </message>
    <message>
        <source>Parola</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Vazgeç</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Tamam</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Denetleniyor…</source>
        <translation>Comprobando…</translation>
    </message>
    <message>
        <source>Parola yanlış. Yeniden dene.</source>
        <translation>Contraseña incorrecta. Inténtalo de nuevo.</translation>
    </message>
</context>
<context>
    <name>PendingReview</name>
    <message>
        <source>Ekran taranıyor…</source>
        <translation>Escaneando la pantalla…</translation>
    </message>
    <message>
        <source>Telefondaki dışa aktarma QR&apos;ını telefon yansıtmayla ekranda aç. Birden çok QR varsa sırayla geç.</source>
        <translation>Muestra en la pantalla el QR de exportación del teléfono con la duplicación del teléfono. Si hay varios, pásalos uno a uno.</translation>
    </message>
    <message>
        <source>Durdur</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Kodu sitedekiyle karşılaştır. Anahtarlar anahtarlığa yazılır.</source>
        <translation>Compara el código con el del sitio. Las claves se guardan en el llavero.</translation>
    </message>
    <message>
        <source>Vazgeç</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Zaten ekli</source>
        <translation>Ya añadida</translation>
    </message>
    <message numerus="yes">
        <source>%n hesap bulundu</source>
        <translation>
            <numerusform>%n cuenta encontrada</numerusform>
            <numerusform>%n cuentas encontradas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hesabı ekle</source>
        <translation>
            <numerusform>Añadir %n cuenta</numerusform>
            <numerusform>Añadir %n cuentas</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Permission</name>
    <message>
        <source>Ekrandaki QR kodu telefonsuz ekle</source>
        <translation>Añade el código QR de la pantalla sin el teléfono</translation>
    </message>
    <message>
        <source>Kodu tek kısayolla yazdır</source>
        <translation>Escribe el código con un atajo</translation>
    </message>
    <message>
        <source>Bir kez kurulur. Sonra her taramada çalışır.</source>
        <translation>Se configura una vez. Después funciona en cada escaneo.</translation>
    </message>
    <message>
        <source>Kod yazdırmak X11 oturumunda çalışır.</source>
        <translation>Escribir códigos funciona en una sesión X11.</translation>
    </message>
    <message>
        <source>Masaüstünün ekran görüntüsü portalını kur (xdg-desktop-portal)</source>
        <translation>Instala el portal de capturas de tu escritorio (xdg-desktop-portal)</translation>
    </message>
    <message>
        <source>Oturumu kapatıp yeniden aç</source>
        <translation>Cierra la sesión y vuelve a entrar</translation>
    </message>
    <message>
        <source>Oturumu kapat</source>
        <translation>Cierra la sesión</translation>
    </message>
    <message>
        <source>Giriş ekranında X11 (Xorg) oturumunu seç</source>
        <translation>Elige la sesión X11 (Xorg) en la pantalla de inicio</translation>
    </message>
    <message>
        <source>Quillmint&apos;i yeniden aç</source>
        <translation>Vuelve a abrir Quillmint</translation>
    </message>
    <message>
        <source>Ekran yalnız taramaya bastığında okunur. Görüntü kaydedilmez, hiçbir yere gönderilmez.</source>
        <translation>La pantalla solo se lee cuando pulsas escanear. La imagen no se guarda ni se envía a ningún sitio.</translation>
    </message>
    <message>
        <source>Yazdıkların okunmaz, saklanmaz, hiçbir yere gönderilmez. Quillmint yalnız kodu yazar.</source>
        <translation>Lo que escribes no se lee, no se guarda ni se envía a ningún sitio. Quillmint solo escribe el código.</translation>
    </message>
    <message>
        <source>Wayland&apos;de kodu masaüstünün uzak masaüstü portalı yazar; bu masaüstü onu sunmuyor.</source>
        <translation>En Wayland, el código lo escribe el portal de escritorio remoto del escritorio; este escritorio no lo ofrece.</translation>
    </message>
    <message>
        <source>Masaüstü klavyeyi kullanma izni istedi, izin verilmedi.</source>
        <translation>El escritorio pidió permiso para usar el teclado y no se concedió.</translation>
    </message>
    <message>
        <source>Masaüstünün uzak masaüstü portalı yanıt vermedi.</source>
        <translation>El portal de escritorio remoto del escritorio no respondió.</translation>
    </message>
    <message>
        <source>Wayland&apos;de kodu masaüstünün uzak masaüstü portalı yazar; ilk yazdırmada izin isteyebilir.</source>
        <translation>En Wayland, el código lo escribe el portal de escritorio remoto del escritorio; puede pedir permiso la primera vez.</translation>
    </message>
    <message>
        <source>Masaüstünün uzak masaüstü portalını kur (xdg-desktop-portal ile KDE ya da GNOME arka ucu)</source>
        <translation>Instala el portal de escritorio remoto del escritorio (xdg-desktop-portal con el backend de KDE o GNOME)</translation>
    </message>
    <message>
        <source>Kodu hızlı panelden yeniden yazdır</source>
        <translation>Vuelve a escribir el código desde el panel rápido</translation>
    </message>
    <message>
        <source>Masaüstü klavyeyi kullanma izni isteyince izin ver</source>
        <translation>Permítelo cuando el escritorio pida permiso para usar el teclado</translation>
    </message>
</context>
<context>
    <name>PermissionWindow</name>
    <message>
        <source>Şimdi değil</source>
        <translation>Ahora no</translation>
    </message>
    <message>
        <source>İzin verildi.</source>
        <translation>Permiso concedido.</translation>
    </message>
    <message>
        <source>İzin bekleniyor…</source>
        <translation>Esperando el permiso…</translation>
    </message>
</context>
<context>
    <name>PortalShortcuts</name>
    <message>
        <source>Arama panelini aç ya da kapat</source>
        <translation>Abrir o cerrar el panel de búsqueda</translation>
    </message>
</context>
<context>
    <name>PrivacyNote</name>
    <message>
        <source>2FA anahtarların yalnız bu bilgisayarın anahtarlığında durur ve hiçbir yere gönderilmez. Hesap yok, veri toplamayız. Uygulama internete yalnız yeni sürüm var mı diye bakmak için bağlanır.</source>
        <translation>Tus claves 2FA se guardan solo en el llavero de este ordenador y nunca se envían a ningún sitio. Sin cuenta, y no recopilamos datos. La aplicación solo se conecta a internet para ver si hay una versión nueva.</translation>
    </message>
</context>
<context>
    <name>QuickPanel</name>
    <message>
        <source>Hesap ara</source>
        <translation>Buscar cuentas</translation>
    </message>
    <message>
        <source>↑↓ seç · Esc kapat</source>
        <translation>↑↓ elegir · Esc cerrar</translation>
    </message>
    <message>
        <source>Eşleşen hesap yok.</source>
        <translation>Ninguna cuenta coincide.</translation>
    </message>
    <message>
        <source>↩ yaz · Alt+↩ kopyala</source>
        <translation>↩ escribir · Alt+↩ copiar</translation>
    </message>
    <message>
        <source>↩ kopyala · Alt+↩ yaz</source>
        <translation>↩ copiar · Alt+↩ escribir</translation>
    </message>
    <message>
        <source>Henüz hesap yok. Sistem tepsisinden ya da ana pencereden ekle.</source>
        <translation>Aún no hay cuentas. Añade una desde la bandeja del sistema o la ventana principal.</translation>
    </message>
</context>
<context>
    <name>QuillmintApp</name>
    <message>
        <source>Ana pencereyi aç</source>
        <translation>Abrir ventana principal</translation>
    </message>
    <message>
        <source>Çık</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Şimdi kilitle</source>
        <translation>Bloquear ahora</translation>
    </message>
</context>
<context>
    <name>Scan</name>
    <message>
        <source>QR kod bir 2FA hesabı içermiyor.</source>
        <translation>El código QR no contiene una cuenta 2FA.</translation>
    </message>
    <message>
        <source>Ekranda QR kod bulunamadı. QR kodu görünür hale getir ve yeniden dene.</source>
        <translation>No se encontró ningún código QR en la pantalla. Haz visible el código QR y vuelve a intentarlo.</translation>
    </message>
</context>
<context>
    <name>SearchProvider</name>
    <message>
        <source>Quillmint kilitli — açmak için seç</source>
        <translation>Quillmint está bloqueado: selecciónalo para desbloquearlo</translation>
    </message>
    <message>
        <source>Kodu yaz</source>
        <translation>Escribir código</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Verildi</source>
        <translation>Concedido</translation>
    </message>
    <message>
        <source>İzin ver…</source>
        <translation>Permitir…</translation>
    </message>
    <message>
        <source>Ayarlar</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Genel</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Güvenlik</source>
        <translation>Seguridad</translation>
    </message>
    <message>
        <source>Veri</source>
        <translation>Datos</translation>
    </message>
    <message>
        <source>Hakkında</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Dil</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Yeni dil, uygulama yeniden açılınca geçerli olur.</source>
        <translation>El nuevo idioma se aplica al volver a abrir la aplicación.</translation>
    </message>
    <message>
        <source>Yeniden aç</source>
        <translation>Volver a abrir</translation>
    </message>
    <message>
        <source>Görünüm</source>
        <translation>Apariencia</translation>
    </message>
    <message>
        <source>Kısayol yok</source>
        <translation>Sin atajo</translation>
    </message>
    <message>
        <source>Arama paneli</source>
        <translation>Panel de búsqueda</translation>
    </message>
    <message>
        <source>Bu kısayolu başka bir uygulama kullanıyor. Başka bir kısayol seç.</source>
        <translation>Otra aplicación usa este atajo. Elige otro atajo.</translation>
    </message>
    <message>
        <source>Kodu kopyalar</source>
        <translation>Copia el código</translation>
    </message>
    <message>
        <source>Kodu öndeki uygulamaya yazar</source>
        <translation>Escribe el código en la aplicación de delante</translation>
    </message>
    <message>
        <source>↩ tuşu</source>
        <translation>Tecla ↩</translation>
    </message>
    <message>
        <source>Alt+↩ diğer işlemi yapar. Kod yazmak için Erişilebilirlik izni gerekir; Quillmint yazdıklarını okumaz.</source>
        <translation>Alt+↩ hace la otra acción. Escribir códigos necesita el permiso de Accesibilidad; Quillmint no lee lo que escribes.</translation>
    </message>
    <message>
        <source>Erişilebilirlik izni</source>
        <translation>Permiso de Accesibilidad</translation>
    </message>
    <message>
        <source>Ekran Kaydı izni</source>
        <translation>Permiso de Grabación de pantalla</translation>
    </message>
    <message>
        <source>Ekran yalnız QR taramaya bastığında okunur.</source>
        <translation>La pantalla solo se lee cuando pulsas escanear QR.</translation>
    </message>
    <message>
        <source>Kısayollar ve betikler</source>
        <translation>Atajos y scripts</translation>
    </message>
    <message>
        <source>Kodu kopyala</source>
        <translation>Copiar código</translation>
    </message>
    <message>
        <source>Kodu yaz</source>
        <translation>Escribir código</translation>
    </message>
    <message>
        <source>QR tara</source>
        <translation>Escanear QR</translation>
    </message>
    <message>
        <source>Masaüstü kısayollarında ya da betiklerde &quot;quillmint URL&quot; komutuyla kullan. account: sağlayıcı ya da hesap adının bir parçası.</source>
        <translation>Úsalo con el comando &quot;quillmint URL&quot; en atajos del escritorio o en scripts. account: parte del proveedor o del nombre de la cuenta.</translation>
    </message>
    <message>
        <source>Oturum açılınca Quillmint&apos;i başlat</source>
        <translation>Iniciar Quillmint al iniciar sesión</translation>
    </message>
    <message>
        <source>Pencere kapanınca sistem tepsisi bildirimini göster</source>
        <translation>Mostrar el aviso de la bandeja del sistema al cerrar la ventana</translation>
    </message>
    <message>
        <source>Yalnız uyku ve ekran kilidinde</source>
        <translation>Solo al suspender y al bloquear la pantalla</translation>
    </message>
    <message>
        <source>%1 dk</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>Hareketsizlikten sonra kilitlen</source>
        <translation>Bloquear tras inactividad</translation>
    </message>
    <message>
        <source>kilidi açmak</source>
        <translation>activar el bloqueo</translation>
    </message>
    <message>
        <source>kilidi kapatmak</source>
        <translation>desactivar el bloqueo</translation>
    </message>
    <message>
        <source>Silme</source>
        <translation>No borrar</translation>
    </message>
    <message>
        <source>%1 sn sonra</source>
        <translation>Tras %1 s</translation>
    </message>
    <message>
        <source>Kopyalanan kodu panodan sil</source>
        <translation>Borrar el código copiado del portapapeles</translation>
    </message>
    <message>
        <source>Kod pano yöneticilerine gizli olarak işaretlenir; çoğu onu kaydetmez.</source>
        <translation>El código se marca como secreto para los gestores del portapapeles; la mayoría no lo guarda.</translation>
    </message>
    <message>
        <source>İlk yapıştırmadan sonra panodan sil</source>
        <translation>Borrar del portapapeles tras el primer pegado</translation>
    </message>
    <message>
        <source>Kod kopyalandıktan sonra kısa süre yalnız Ctrl+V&apos;ye basılıp basılmadığına bakılır. Başka tuş kaydedilmez. Erişilebilirlik izni gerekir.</source>
        <translation>Durante un rato tras copiar solo se comprueba si se pulsa Ctrl+V. No se registra ninguna otra tecla. Necesita el permiso de Accesibilidad.</translation>
    </message>
    <message>
        <source>2FA anahtarları bu bilgisayarın anahtarlığında, hesap adları ~/.local/share/Quillmint klasöründe durur. Hiçbir sunucuya gönderilmez, buluta yüklenmez.</source>
        <translation>Las claves 2FA se quedan en el llavero de este ordenador y los nombres de cuenta en la carpeta ~/.local/share/Quillmint. No se envía nada a ningún servidor ni se sube a la nube.</translation>
    </message>
    <message>
        <source>Klasörü dosya yöneticisinde göster</source>
        <translation>Mostrar la carpeta en el gestor de archivos</translation>
    </message>
    <message>
        <source>Şifreli yedek</source>
        <translation>Copia cifrada</translation>
    </message>
    <message>
        <source>Bilgisayarın kaybolursa hesaplarına ulaşmak için yedek al. Dosya parolayla şifrelenir; parolayı unutursan açılamaz.</source>
        <translation>Haz una copia para llegar a tus cuentas si pierdes el ordenador. El archivo se cifra con una contraseña; si la olvidas, no se puede abrir.</translation>
    </message>
    <message>
        <source>Parola</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Parola (tekrar)</source>
        <translation>Contraseña (otra vez)</translation>
    </message>
    <message>
        <source>Yedeği kaydet…</source>
        <translation>Guardar copia…</translation>
    </message>
    <message>
        <source>Geri yüklemek için: İçe aktar › Dosya seç.</source>
        <translation>Para restaurar: Importar › Elegir archivo.</translation>
    </message>
    <message>
        <source>yedek almak</source>
        <translation>hacer una copia</translation>
    </message>
    <message>
        <source>Masaüstünün atadığı tuşlar: %1</source>
        <translation>Teclas asignadas por el escritorio: %1</translation>
    </message>
    <message>
        <source>Masaüstünün onayı bekleniyor.</source>
        <translation>Esperando la confirmación del escritorio.</translation>
    </message>
    <message>
        <source>Bu masaüstü uygulamalara genel kısayol vermiyor. Masaüstünün klavye ayarlarında bu komuta bir kısayol ata:</source>
        <translation>Este escritorio no ofrece atajos globales a las aplicaciones. Asigna un atajo a este comando en los ajustes de teclado del escritorio:</translation>
    </message>
    <message>
        <source>Masaüstü kısayolu tanımlamadı. Masaüstünün klavye ayarlarında bu komuta bir kısayol ata:</source>
        <translation>El escritorio no configuró el atajo. Asigna un atajo a este comando en los ajustes de teclado del escritorio:</translation>
    </message>
    <message>
        <source>Bu masaüstü arka plandaki uygulamaların panoyu silmesine izin vermiyor; kopyalanan kod, yerine başka bir şey kopyalanana dek panoda kalır.</source>
        <translation>Este escritorio no permite que las aplicaciones en segundo plano vacíen el portapapeles; el código copiado permanece ahí hasta que se copie otra cosa.</translation>
    </message>
    <message>
        <source>Kod, başka bir uygulama onu panodan ilk aldığında silinir. Hiçbir tuşa bakılmaz, izin gerekmez.</source>
        <translation>El código se borra cuando otra aplicación lo toma del portapapeles por primera vez. No se vigila ninguna tecla y no hace falta ningún permiso.</translation>
    </message>
    <message>
        <source>Başka uygulamaya taşı</source>
        <translation>Mover a otra aplicación</translation>
    </message>
    <message>
        <source>Hesapları Google Authenticator&apos;a ve aktarım kodlarını okuyan başka uygulamalara QR koduyla aktar.</source>
        <translation>Transfiere tus cuentas con códigos QR a Google Authenticator y a otras aplicaciones que leen sus códigos de transferencia.</translation>
    </message>
    <message>
        <source>Telefona aktar…</source>
        <translation>Transferir al teléfono…</translation>
    </message>
    <message>
        <source>Bağlantılar olarak dışa aktar…</source>
        <translation>Exportar como enlaces…</translation>
    </message>
    <message>
        <source>Dikkat: bağlantı dosyası her anahtarı şifresiz taşır; dosyayı okuyabilen herkes kodlarını üretebilir. Aktarım bitince dosyayı sil.</source>
        <translation>Atención: el archivo de enlaces guarda todas las claves sin cifrar; cualquiera que pueda leerlo puede generar tus códigos. Borra el archivo cuando termines la transferencia.</translation>
    </message>
    <message>
        <source>hesapları telefona aktarmak</source>
        <translation>transferir las cuentas a un teléfono</translation>
    </message>
    <message>
        <source>bağlantıları dışa aktarmak</source>
        <translation>exportar los enlaces</translation>
    </message>
    <message>
        <source>Bağlantıları şifresiz kaydet…</source>
        <translation>Guardar enlaces sin cifrar…</translation>
    </message>
    <message>
        <source>Quillmint bağlantıları.txt</source>
        <translation>Enlaces de Quillmint.txt</translation>
    </message>
</context>
<context>
    <name>ShortcutRecorder</name>
    <message>
        <source>Kısayolu kaldır</source>
        <translation>Quitar atajo</translation>
    </message>
    <message>
        <source>Tuşlara bas…</source>
        <translation>Pulsa las teclas…</translation>
    </message>
    <message>
        <source>Kısayol yok</source>
        <translation>Sin atajo</translation>
    </message>
    <message>
        <source>Arama paneli kısayolu: %1</source>
        <translation>Atajo del panel de búsqueda: %1</translation>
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
        <source>%1 kodu kopyalandı</source>
        <translation>Código de %1 copiado</translation>
    </message>
    <message>
        <source>%1 sıradan bir dosya değil. Yedeği başka bir yere kaydet.</source>
        <translation>%1 no es un archivo normal. Guarda la copia de seguridad en otro lugar.</translation>
    </message>
    <message>
        <source>Hesap dosyası okunamadı. Eski dosya %1 olarak saklandı.</source>
        <translation>No se pudo leer el archivo de cuentas. El archivo anterior se guardó como %1.</translation>
    </message>
    <message>
        <source>Yedek yazılamadı: %1</source>
        <translation>No se pudo escribir la copia de seguridad: %1</translation>
    </message>
    <message>
        <source>Anahtarlıktaki “%1” kaydı bozuk; okunabilen kısmı yüklendi. Kopyası alınamadığı için kayda yazılmayacak.</source>
        <translation>El elemento «%1» del llavero está dañado; se cargó lo que se pudo leer. No se pudo hacer una copia, así que no se sobrescribirá.</translation>
    </message>
    <message>
        <source>Anahtarlıktaki “%1” kaydı bozuk; okunabilen kısmı yüklendi. Kaydın aslı “%2” adıyla saklandı.</source>
        <translation>El elemento «%1» del llavero está dañado; se cargó lo que se pudo leer. El original se guardó como «%2».</translation>
    </message>
    <message>
        <source>Hesap dosyası yazılamadı: %1</source>
        <translation>No se pudo escribir el archivo de cuentas: %1</translation>
    </message>
    <message>
        <source>Ayarlar dosyası yazılamadı: %1</source>
        <translation>No se pudo escribir el archivo de ajustes: %1</translation>
    </message>
    <message>
        <source>Ayarlar dosyası okunamadı. Eski dosya %1 olarak saklandı.</source>
        <translation>No se pudo leer el archivo de ajustes. El archivo anterior se guardó como %1.</translation>
    </message>
    <message>
        <source>%1 sıradan bir dosya değil. Başka bir yere kaydet.</source>
        <translation>%1 no es un archivo normal. Guárdalo en otro sitio.</translation>
    </message>
    <message>
        <source>Bağlantılar yazılamadı: %1</source>
        <translation>No se pudieron escribir los enlaces: %1</translation>
    </message>
    <message>
        <source>Bağlantılar kaydedildi.</source>
        <translation>Enlaces guardados.</translation>
    </message>
</context>
<context>
    <name>TransferSheet</name>
    <message>
        <source>‹ Önceki</source>
        <translation>‹ Anterior</translation>
    </message>
    <message>
        <source>Sonraki ›</source>
        <translation>Siguiente ›</translation>
    </message>
    <message>
        <source>Telefona aktar</source>
        <translation>Transferir al teléfono</translation>
    </message>
    <message>
        <source>Google Authenticator&apos;da: ⋮ › Hesapları aktar › Hesapları içe aktar, sonra buradaki her kodu sırayla tara.</source>
        <translation>En Google Authenticator: ⋮ › Transferir cuentas › Importar cuentas y luego escanea cada código de aquí por orden.</translation>
    </message>
    <message numerus="yes">
        <source>%n hesap bu yolla aktarılamaz (30 saniyeden farklı süre, 6 ya da 8 dışında basamak ya da çok uzun ad). Onları Ayarlar › Veri › Bağlantılar olarak dışa aktar ile taşı.</source>
        <translation>
            <numerusform>%n cuenta no se puede transferir así (periodo distinto de 30 segundos, dígitos distintos de 6 u 8 o un nombre muy largo). Muévela con Ajustes › Datos › Exportar como enlaces.</numerusform>
            <numerusform>%n cuentas no se pueden transferir así (periodo distinto de 30 segundos, dígitos distintos de 6 u 8 o un nombre muy largo). Muévelas con Ajustes › Datos › Exportar como enlaces.</numerusform>
        </translation>
    </message>
    <message>
        <source>Kodlar anahtarları şifresiz taşır; yalnız kimse ekranını görmüyorken göster. Hiçbir yere kaydedilmez ve bu pencere kapanınca silinir.</source>
        <translation>Los códigos llevan las claves sin cifrar; muéstralos solo cuando nadie vea tu pantalla. No se guardan en ningún sitio y se descartan al cerrar esta ventana.</translation>
    </message>
    <message>
        <source>Kapat</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Aktarılabilecek hesap yok.</source>
        <translation>No hay cuentas que se puedan transferir.</translation>
    </message>
    <message>
        <source>Bu kod çizilemedi.</source>
        <translation>No se pudo dibujar este código.</translation>
    </message>
    <message>
        <source>Önceki</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <source>Sonraki</source>
        <translation>Siguiente</translation>
    </message>
</context>
<context>
    <name>TrayPanel</name>
    <message>
        <source>Henüz hesap yok.</source>
        <translation>Aún no hay cuentas.</translation>
    </message>
    <message>
        <source>QR kodu ekranda aç ve tara.</source>
        <translation>Abre el código QR en la pantalla y escanéalo.</translation>
    </message>
    <message>
        <source>Hesap ara</source>
        <translation>Buscar cuentas</translation>
    </message>
    <message>
        <source>Tıkla, kod kopyalansın.</source>
        <translation>Haz clic para copiar el código.</translation>
    </message>
    <message>
        <source>Ekranı tara</source>
        <translation>Escanear pantalla</translation>
    </message>
    <message>
        <source>Ana pencereyi aç</source>
        <translation>Abrir ventana principal</translation>
    </message>
    <message>
        <source>Ayarlar</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Ayarlar (Ctrl+,)</source>
        <translation>Ajustes (Ctrl+,)</translation>
    </message>
    <message>
        <source>Çık</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Şimdi kilitle</source>
        <translation>Bloquear ahora</translation>
    </message>
</context>
<context>
    <name>URLCommands</name>
    <message>
        <source>%1 için hesap bulunamadı.</source>
        <translation>No se encontró ninguna cuenta para %1.</translation>
    </message>
    <message>
        <source>%1 kodunu kopyalamak</source>
        <translation>copiar tu código de %1</translation>
    </message>
    <message>
        <source>%1 kodunu yazmak</source>
        <translation>escribir tu código de %1</translation>
    </message>
</context>
<context>
    <name>UpdateSettings</name>
    <message>
        <source>Güncelleme</source>
        <translation>Actualizaciones</translation>
    </message>
    <message>
        <source>Güncellemeleri otomatik denetle</source>
        <translation>Buscar actualizaciones automáticamente</translation>
    </message>
    <message>
        <source>Sürüm %1</source>
        <translation>Versión %1</translation>
    </message>
    <message>
        <source>Sonra</source>
        <translation>Más tarde</translation>
    </message>
    <message>
        <source>Güncelle</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Vazgeç</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Şimdi denetle</source>
        <translation>Buscar ahora</translation>
    </message>
    <message>
        <source>Quillmint günde bir kez %1 adresinden yalnız sürüm bilgisini okur. Kişisel veri gönderilmez.</source>
        <translation>Una vez al día Quillmint solo lee la información de versión de %1. No se envían datos personales.</translation>
    </message>
    <message>
        <source>Denetleniyor…</source>
        <translation>Buscando…</translation>
    </message>
    <message>
        <source>Yeni sürüm var: %1</source>
        <translation>Nueva versión disponible: %1</translation>
    </message>
    <message>
        <source>İndiriliyor…</source>
        <translation>Descargando…</translation>
    </message>
    <message>
        <source>Hazırlanıyor…</source>
        <translation>Preparando…</translation>
    </message>
    <message>
        <source>Kuruluyor. Quillmint yeniden açılacak.</source>
        <translation>Instalando. Quillmint se volverá a abrir.</translation>
    </message>
    <message>
        <source>Güncelsin. En yeni sürümü kullanıyorsun.</source>
        <translation>Estás al día. Usas la versión más reciente.</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>Güncelleme sunucusu yanıt vermedi.</source>
        <translation>El servidor de actualizaciones no respondió.</translation>
    </message>
    <message>
        <source>Güncelleme sunucusu güvenli olmayan bir adrese yönlendirdi.</source>
        <translation>El servidor de actualizaciones redirigió a una dirección no segura.</translation>
    </message>
    <message>
        <source>Güncelleme bilgisi okunamadı.</source>
        <translation>No se pudo leer la información de actualización.</translation>
    </message>
    <message>
        <source>Güncelleme bilgisi alınamadı (HTTP %1).</source>
        <translation>No se pudo obtener la información de actualización (HTTP %1).</translation>
    </message>
    <message>
        <source>Güncelleme sunucusunun sertifikası doğrulanamadı.</source>
        <translation>No se pudo verificar el certificado del servidor de actualizaciones.</translation>
    </message>
    <message>
        <source>Güncelleme sunucusuna ulaşılamadı.</source>
        <translation>No se pudo contactar con el servidor de actualizaciones.</translation>
    </message>
</context>
</TS>
