<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AboutView</name>
    <message>
        <source>Masaüstü için iki adımlı doğrulama</source>
        <translation>Two-step verification for the desktop</translation>
    </message>
    <message>
        <source>Sürüm %1 (%2) · Linux</source>
        <translation>Version %1 (%2) · Linux</translation>
    </message>
    <message>
        <source>Geri bildirim gönder</source>
        <translation>Send feedback</translation>
    </message>
    <message>
        <source>Kapat</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Quillmint hakkında</source>
        <translation>About Quillmint</translation>
    </message>
    <message>
        <source>Sistem tepsisi</source>
        <translation>System tray</translation>
    </message>
    <message>
        <source>Bütün kodlar tek tıkla, kalan süreyle</source>
        <translation>Every code in one click, with the time left</translation>
    </message>
    <message>
        <source>Kısayol</source>
        <translation>Shortcut</translation>
    </message>
    <message>
        <source>Arama paneli: kodu kopyala ya da öndeki uygulamaya yaz</source>
        <translation>Search panel: copy the code or type it into the front app</translation>
    </message>
    <message>
        <source>QR tarama</source>
        <translation>QR scanning</translation>
    </message>
    <message>
        <source>Ekrandaki QR kodu telefona gerek kalmadan ekle</source>
        <translation>Add the QR code on the screen without needing your phone</translation>
    </message>
    <message>
        <source>Kilit</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>Uygulama kilitli açılır, kodlar parolayla görünür</source>
        <translation>The app opens locked; the codes show after your password</translation>
    </message>
    <message>
        <source>İçe aktar</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Google Authenticator, 2FAS, Aegis, otpauth bağlantıları</source>
        <translation>Google Authenticator, 2FAS, Aegis, otpauth links</translation>
    </message>
    <message numerus="yes">
        <source>Hesap: %n</source>
        <translation>
            <numerusform>Accounts: %n</numerusform>
            <numerusform>Accounts: %n</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AccountRow</name>
    <message>
        <source>Kopyala</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>bu site</source>
        <translation>this site</translation>
    </message>
    <message>
        <source>Adsız hesap</source>
        <translation>Unnamed account</translation>
    </message>
    <message>
        <source>kod %1</source>
        <translation>code %1</translation>
    </message>
    <message>
        <source>kod hazır değil</source>
        <translation>code not ready</translation>
    </message>
    <message numerus="yes">
        <source>%n saniye kaldı</source>
        <translation>
            <numerusform>%n second left</numerusform>
            <numerusform>%n seconds left</numerusform>
        </translation>
    </message>
    <message>
        <source>Kilitli</source>
        <translation>Locked</translation>
    </message>
</context>
<context>
    <name>AccountRowDelegate</name>
    <message>
        <source>Hesaplar</source>
        <translation>Accounts</translation>
    </message>
</context>
<context>
    <name>AppLanguage</name>
    <message>
        <source>Sistem dili</source>
        <translation>System language</translation>
    </message>
</context>
<context>
    <name>AppLock</name>
    <message>
        <source>kodlarını göstermek</source>
        <translation>show your codes</translation>
    </message>
</context>
<context>
    <name>AppTheme</name>
    <message>
        <source>Açık</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>Koyu</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>Sistem</source>
        <translation>System</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>%1 klasörü oluşturulamadı.</source>
        <translation>Could not create the folder %1.</translation>
    </message>
</context>
<context>
    <name>BackgroundNotice</name>
    <message>
        <source>Quillmint sistem tepsisinde çalışıyor</source>
        <translation>Quillmint is running in the system tray</translation>
    </message>
    <message>
        <source>Pano kaydedilmeye devam eder. Hızlı paneli kısayolla aç; pencereyi açmak ya da çıkmak için sistem tepsisindeki ikona tıkla.</source>
        <translation>The clipboard keeps being watched. Open the quick panel with the shortcut; to open the window or quit, click the icon in the system tray.</translation>
    </message>
    <message>
        <source>Tamam</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Bir daha gösterme</source>
        <translation>Don&apos;t show again</translation>
    </message>
</context>
<context>
    <name>Backup</name>
    <message>
        <source>En az 8 karakter</source>
        <translation>At least 8 characters</translation>
    </message>
    <message>
        <source>Parolalar aynı değil</source>
        <translation>The passwords do not match</translation>
    </message>
</context>
<context>
    <name>BackupCodesSheet</name>
    <message>
        <source>Ekle</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>%1 yedek kodları</source>
        <translation>%1 backup codes</translation>
    </message>
    <message>
        <source>Site 2FA&apos;yı açarken tek kullanımlık kurtarma kodları verir. Bilgisayarına ulaşamazsan bunlarla girersin. Kodlar anahtarlıkta durur.</source>
        <translation>When you turn on 2FA, the site gives you single-use recovery codes. If you cannot reach your computer, you sign in with them. The codes stay in the keyring.</translation>
    </message>
    <message>
        <source>Kodları yapıştır (her satıra ya da boşlukla ayrılmış)</source>
        <translation>Paste the codes (one per line or separated by spaces)</translation>
    </message>
    <message>
        <source>Vazgeç</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Kaydet</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Kullanıldı</source>
        <translation>Used</translation>
    </message>
    <message>
        <source>Kopyala</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Sil</source>
        <translation>Delete</translation>
    </message>
    <message numerus="yes">
        <source>%n kod kullanılmadı</source>
        <translation>
            <numerusform>%n code unused</numerusform>
            <numerusform>%n codes unused</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>totp tek bir ANAHTAR bekler.</source>
        <translation>totp expects exactly one KEY.</translation>
    </message>
    <message>
        <source>Bilinmeyen algoritma: %1</source>
        <translation>Unknown algorithm: %1</translation>
    </message>
    <message>
        <source>--digits bir tam sayı olmalı.</source>
        <translation>--digits must be an integer.</translation>
    </message>
    <message>
        <source>--period bir tam sayı olmalı.</source>
        <translation>--period must be an integer.</translation>
    </message>
    <message>
        <source>--at bir Unix zamanı (saniye) olmalı.</source>
        <translation>--at must be a Unix time (seconds).</translation>
    </message>
    <message>
        <source>parse en çok bir DOSYA bekler.</source>
        <translation>parse expects at most one FILE.</translation>
    </message>
    <message>
        <source>Standart girdi hem dosya hem parola için kullanılamaz.</source>
        <translation>Standard input cannot be used for both the file and the password.</translation>
    </message>
    <message>
        <source>Yedek dosyası için --password-file gerekli.</source>
        <translation>A backup file needs --password-file.</translation>
    </message>
    <message>
        <source>Bilinmeyen komut: %1</source>
        <translation>Unknown command: %1</translation>
    </message>
    <message>
        <source>Parola dosyası okunamadı: %1</source>
        <translation>Could not read the password file: %1</translation>
    </message>
    <message>
        <source>Yardım için: quillmint --help</source>
        <translation>For help: quillmint --help</translation>
    </message>
    <message>
        <source>%1 bir değer bekler.</source>
        <translation>%1 expects a value.</translation>
    </message>
    <message>
        <source>Bilinmeyen seçenek: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>Anahtarlığa ulaşılamadı. Gizli Servis (Secret Service, ör. gnome-keyring) çalışıyor mu?</source>
        <translation>Could not reach the keyring. Is a Secret Service (e.g. gnome-keyring) running?</translation>
    </message>
    <message>
        <source>code en çok bir ARAMA bekler.</source>
        <translation>code expects at most one QUERY.</translation>
    </message>
    <message>
        <source>%1 hesabının anahtarı anahtarlıkta yok.</source>
        <translation>The key of %1 is not in the keyring.</translation>
    </message>
    <message>
        <source>list başka argüman almaz.</source>
        <translation>list takes no other arguments.</translation>
    </message>
    <message>
        <source>export tek bir DOSYA bekler.</source>
        <translation>export expects exactly one FILE.</translation>
    </message>
    <message>
        <source>export için --password-file gerekli.</source>
        <translation>export needs --password-file.</translation>
    </message>
    <message>
        <source>Yedeğe yazılacak hesap yok.</source>
        <translation>There are no accounts to back up.</translation>
    </message>
    <message>
        <source>Parola en az 8 karakter olmalı.</source>
        <translation>The password must have at least 8 characters.</translation>
    </message>
    <message>
        <source>Yedek şifrelenemedi.</source>
        <translation>The backup could not be encrypted.</translation>
    </message>
    <message>
        <source>Anahtarlık kilitli. Kilidini açıp yeniden dene.</source>
        <translation>The keyring is locked. Unlock it and try again.</translation>
    </message>
    <message>
        <source>Hesap dosyası okunamadı ve olduğu gibi bırakıldı: %1</source>
        <translation>The accounts file could not be read and was left as it is: %1</translation>
    </message>
    <message>
        <source>import tek bir DOSYA bekler.</source>
        <translation>import expects exactly one FILE.</translation>
    </message>
    <message>
        <source>Quillmint başlatılamadı ya da yanıt vermedi.</source>
        <translation>Quillmint could not be started or did not answer.</translation>
    </message>
    <message>
        <source>Oturum parolası: </source>
        <translation>Session password: </translation>
    </message>
    <message>
        <source>Kodlar kilitli: oturum parolanı terminalde gir ya da %1 ile ver.</source>
        <translation>The codes are locked: type your session password on the terminal or give it with %1.</translation>
    </message>
    <message>
        <source>Oturum parolası doğrulanamadı; kodlar kilitli kaldı.</source>
        <translation>The session password could not be verified; the codes stay locked.</translation>
    </message>
    <message>
        <source>Standart girdi iki parola için kullanılamaz.</source>
        <translation>Standard input cannot be used for both passwords.</translation>
    </message>
    <message>
        <source>Quillmint çalışıyor ama yanıt vermiyor.</source>
        <translation>Quillmint is running but not answering.</translation>
    </message>
    <message>
        <source>Dosya çok büyük: en çok %1 MiB içe aktarılabilir.</source>
        <translation>The file is too large: at most %1 MiB can be imported.</translation>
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
        <translation>Usage:
  quillmint [quillmint://…]                 starts the application
  quillmint totp KEY [--algorithm SHA1|SHA256|SHA512] [--digits N] [--period N] [--at UNIX]
                                            prints one code (KEY - reads it from standard input)
  quillmint parse [FILE|-] [--password-file F]
                                            prints, as JSON, the accounts an import would add
  quillmint code [QUERY] [--at UNIX] [--password-file F]
                                            prints the code of the first matching account
  quillmint list [--json]                   lists the accounts (keys are never printed)
  quillmint import FILE [--password-file F]
                                            offers the accounts for review in the running application
  quillmint export FILE --password-file F [--owner-password-file F]
                                            writes an encrypted backup of every account
  quillmint export FILE --links [--owner-password-file F]
                                            writes one otpauth link per account (unencrypted)
  quillmint --help | --version

Passwords are never taken as arguments: --password-file - reads the first line of standard input.
With the lock on, code and export first ask for your login password: on the terminal, or from the
file given with --password-file for code and --owner-password-file for export.
Exit status: 0 done, 1 the operation failed, 2 usage error.
</translation>
    </message>
    <message>
        <source>Dışa aktarılacak hesap yok.</source>
        <translation>There are no accounts to export.</translation>
    </message>
    <message>
        <source>--links şifresiz yazar; --password-file ile birlikte kullanılamaz.</source>
        <translation>--links writes unencrypted; it cannot be used with --password-file.</translation>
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
        <translation>Edit account</translation>
    </message>
    <message>
        <source>Sağlayıcı</source>
        <translation>Provider</translation>
    </message>
    <message>
        <source>Hesap</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Anahtar, basamak sayısı ve süre değiştirilemez; değişirse kodlar yanlış olur.</source>
        <translation>The key, the number of digits and the period cannot be changed; if they changed, the codes would be wrong.</translation>
    </message>
    <message>
        <source>Vazgeç</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Kaydet</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>EmptyAccounts</name>
    <message>
        <source>İlk hesabını ekle</source>
        <translation>Add your first account</translation>
    </message>
    <message>
        <source>Sitenin 2FA ayarındaki QR kodu ekranda aç, sonra bu düğmeye bas.</source>
        <translation>Open the QR code from the site&apos;s 2FA settings on the screen, then press this button.</translation>
    </message>
    <message>
        <source>Ekrandaki QR kodu tara</source>
        <translation>Scan QR code on screen</translation>
    </message>
    <message>
        <source>Anahtarı elle gir</source>
        <translation>Enter key manually</translation>
    </message>
    <message>
        <source>İçe aktar</source>
        <translation>Import</translation>
    </message>
</context>
<context>
    <name>HealthButton</name>
    <message>
        <source>Sağlık kontrolü: sorun yok</source>
        <translation>Health check: no problems</translation>
    </message>
    <message numerus="yes">
        <source>Sağlık kontrolü: %n uyarı</source>
        <translation>
            <numerusform>Health check: %n warning</numerusform>
            <numerusform>Health check: %n warnings</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HealthIssue</name>
    <message>
        <source>Aynı anahtar birden çok hesapta</source>
        <translation>The same key is used by several accounts</translation>
    </message>
    <message>
        <source>Kısa anahtar</source>
        <translation>Short key</translation>
    </message>
    <message numerus="yes">
        <source>%n hesabın yedek kodu yok</source>
        <translation>
            <numerusform>%n account has no backup codes</numerusform>
            <numerusform>%n accounts have no backup codes</numerusform>
        </translation>
    </message>
    <message>
        <source>Hiç şifreli yedek almadın</source>
        <translation>You have never made an encrypted backup</translation>
    </message>
    <message numerus="yes">
        <source>Son yedekten sonra %n hesap eklendi</source>
        <translation>
            <numerusform>%n account was added after the last backup</numerusform>
            <numerusform>%n accounts were added after the last backup</numerusform>
        </translation>
    </message>
    <message>
        <source>Kilit kapalı</source>
        <translation>The lock is off</translation>
    </message>
    <message>
        <source>Aynı hesap iki kez eklenmiş olabilir. Fazlasını sil.</source>
        <translation>The same account may have been added twice. Delete the extra one.</translation>
    </message>
    <message>
        <source>Anahtar 80 bitten kısa. Sitede 2FA&apos;yı kapatıp yeniden açarak yeni anahtar al.</source>
        <translation>The key is shorter than 80 bits. Turn 2FA off and on again on the site to get a new key.</translation>
    </message>
    <message>
        <source>Bilgisayarına ulaşamazsan bu sitelere ancak yedek kodlarla girersin. Sitenin verdiği kodları hesabın yanına kaydet.</source>
        <translation>If you cannot reach your computer, backup codes are the only way into these sites. Save the codes the site gave you with the account.</translation>
    </message>
    <message>
        <source>Bilgisayar kaybolursa hesaplarına ulaşamazsın. Ayarlar › Veri&apos;den şifreli yedek al.</source>
        <translation>If the computer is lost, you lose your accounts. Make an encrypted backup in Settings › Data.</translation>
    </message>
    <message>
        <source>Yeni hesaplar yedekte yok. Ayarlar › Veri&apos;den yeni yedek al.</source>
        <translation>The new accounts are not in the backup. Make a new backup in Settings › Data.</translation>
    </message>
    <message>
        <source>Bilgisayarını başkası kullanırsa kodlarını görebilir. Ayarlar › Güvenlik&apos;ten kilidi aç.</source>
        <translation>Anyone who uses your computer can see your codes. Turn on the lock in Settings › Security.</translation>
    </message>
</context>
<context>
    <name>HealthSheet</name>
    <message>
        <source>Sağlık kontrolü</source>
        <translation>Health check</translation>
    </message>
    <message>
        <source>Kapat</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Sorun yok. Hesapların yedekli ve korumalı.</source>
        <translation>No problems. Your accounts are backed up and protected.</translation>
    </message>
    <message>
        <source>Ayarlar&apos;ı aç</source>
        <translation>Open Settings</translation>
    </message>
</context>
<context>
    <name>ImportError</name>
    <message>
        <source>%1 yedeği şifreli. Uygulamadan şifresiz dışa aktar ve yeniden dene; dosyayı işin bitince sil.</source>
        <translation>The %1 backup is encrypted. Export it from the app without encryption and try again; delete the file when you are done.</translation>
    </message>
    <message>
        <source>Bu içerikte iki adımlı doğrulama hesabı bulunamadı.</source>
        <translation>No two-factor account was found in this content.</translation>
    </message>
    <message>
        <source>Sayaç tabanlı (HOTP) hesaplar desteklenmiyor. Yalnız zaman tabanlı (TOTP) kodlar eklenir.</source>
        <translation>Counter-based (HOTP) accounts are not supported. Only time-based (TOTP) codes can be added.</translation>
    </message>
    <message>
        <source>Parola yanlış ya da dosya bozuk.</source>
        <translation>Wrong password, or the file is damaged.</translation>
    </message>
    <message>
        <source>Dosya okunamadı.</source>
        <translation>The file could not be read.</translation>
    </message>
    <message>
        <source>Bu içerikte eklenebilecek hesap yok. %1</source>
        <translation>Nothing here can be added. %1</translation>
    </message>
    <message numerus="yes">
        <source>%n sayaç tabanlı (HOTP)</source>
        <translation>
            <numerusform>%n counter-based (HOTP)</numerusform>
            <numerusform>%n counter-based (HOTP)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Steam</source>
        <translation>
            <numerusform>%n Steam</numerusform>
            <numerusform>%n Steam</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n desteklenmeyen türde</source>
        <translation>
            <numerusform>%n of an unsupported kind</numerusform>
            <numerusform>%n of an unsupported kind</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n bozuk</source>
        <translation>
            <numerusform>%n damaged</numerusform>
            <numerusform>%n damaged</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hesap alınmadı: %1.</source>
        <translation>
            <numerusform>%n account left out: %1.</numerusform>
            <numerusform>%n accounts left out: %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ImportSheet</name>
    <message>
        <source>Telefonda ⋮ › Hesapları aktar › Dışa aktar. Çıkan QR kodu telefon yansıtmayla bilgisayar ekranında aç ve Ekranı tara&apos;ya bas, ya da QR&apos;ın fotoğrafını çekip görsel olarak seç.</source>
        <translation>On the phone: ⋮ › Transfer accounts › Export. Show the QR code on the computer screen with phone mirroring and press Scan screen, or take a photo of the QR code and choose it as an image.</translation>
    </message>
    <message>
        <source>Dışa aktarma yok. Her sitede 2FA ayarına girip yeni QR kodu Quillmint ile tara. Microsoft hesabındaki &quot;Onayla&quot; bildirimi yalnız Microsoft&apos;un uygulamasında çalışır.</source>
        <translation>There is no export. On each site, open the 2FA settings and scan the new QR code with Quillmint. The &quot;Approve&quot; notification of a Microsoft account works only in Microsoft&apos;s app.</translation>
    </message>
    <message>
        <source>Authy dışa aktarmaya izin vermez. Hesapları sitelerden yeniden ekle.</source>
        <translation>Authy does not allow exporting. Add the accounts again from the sites.</translation>
    </message>
    <message>
        <source>Düz metin dışa aktarma otpauth bağlantıları içerir; dosyayı seç ya da yapıştır.</source>
        <translation>A plain-text export contains otpauth links; choose the file or paste the text.</translation>
    </message>
    <message>
        <source>Yedeğin parolası</source>
        <translation>Backup password</translation>
    </message>
    <message>
        <source>Parola</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Vazgeç</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Aç</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Oku</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Başka uygulamadan içe aktar</source>
        <translation>Import from another app</translation>
    </message>
    <message>
        <source>Kapat</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Dosyadan</source>
        <translation>From a file</translation>
    </message>
    <message>
        <source>Dosya seç…</source>
        <translation>Choose file…</translation>
    </message>
    <message>
        <source>Metin ya da bağlantı yapıştır</source>
        <translation>Paste text or a link</translation>
    </message>
    <message>
        <source>Uygulamaya göre</source>
        <translation>By app</translation>
    </message>
    <message>
        <source>Ayarlar › 2FAS Yedekleri › Dışa aktar. Dosyayı seç; şifreliyse parolası sorulur.</source>
        <translation>Settings › 2FAS Backup › Export. Choose the file; if it is encrypted, you will be asked for its password.</translation>
    </message>
    <message>
        <source>Ayarlar › İçe/Dışa aktar › Dışa aktar, JSON. Şifreliyse parolası sorulur.</source>
        <translation>Settings › Import/Export › Export, JSON. If it is encrypted, you will be asked for its password.</translation>
    </message>
    <message>
        <source>Menü › Yedekler › Düz yedek (şifresiz JSON). Dosyayı seç, sonra sil.</source>
        <translation>Menu › Backups › Plain backup (unencrypted JSON). Choose the file, then delete it.</translation>
    </message>
    <message>
        <source>⋮ › Dışa aktar › JSON biçiminde. Dosyayı seç, sonra sil.</source>
        <translation>⋮ › Export › JSON format. Choose the file, then delete it.</translation>
    </message>
    <message>
        <source>Araçlar › Kasayı dışa aktar › .json ya da .csv, şifresiz. Dosyayı seç, sonra sil.</source>
        <translation>Tools › Export vault › .json or .csv, unencrypted. Choose the file, then delete it.</translation>
    </message>
    <message>
        <source>Ayarlar › Dışa aktar, parola koymadan. Dosyayı seç, sonra sil.</source>
        <translation>Settings › Export, without a password. Choose the file, then delete it.</translation>
    </message>
    <message>
        <source>Ayarlar › Hesapları aktar › Dosyaya aktar. Dosyayı seç, sonra sil.</source>
        <translation>Settings › Transfer accounts › Export to file. Choose the file, then delete it.</translation>
    </message>
    <message>
        <source>⋮ › Yedekle › Dosyaya yedekle, parola koymadan. Dosyayı seç, sonra sil.</source>
        <translation>⋮ › Back up › Back up to file, without a password. Choose the file, then delete it.</translation>
    </message>
    <message>
        <source>Ente Auth ve diğerleri</source>
        <translation>Ente Auth and others</translation>
    </message>
    <message>
        <source>2FAS ya da Aegis yedeği (şifreli ya da değil); andOTP, FreeOTP+, Bitwarden, Proton Authenticator, LastPass ya da Authenticator Pro şifresiz yedeği; otpauth bağlantıları içeren metin dosyası ya da Quillmint şifreli yedeği.</source>
        <translation>A 2FAS or Aegis backup (encrypted or not); an unencrypted backup from andOTP, FreeOTP+, Bitwarden, Proton Authenticator, LastPass or Authenticator Pro; a text file with otpauth links; or an encrypted Quillmint backup.</translation>
    </message>
</context>
<context>
    <name>LockedView</name>
    <message>
        <source>Kilitli</source>
        <translation>Locked</translation>
    </message>
    <message>
        <source>Parmak iziyle aç</source>
        <translation>Unlock with fingerprint</translation>
    </message>
    <message>
        <source>Parolayla aç</source>
        <translation>Unlock with password</translation>
    </message>
    <message>
        <source>Parmak iziyle kilitle</source>
        <translation>Lock with fingerprint</translation>
    </message>
    <message>
        <source>Oturum parolasıyla kilitle</source>
        <translation>Lock with session password</translation>
    </message>
    <message>
        <source>Kilitliyken kodlar ana pencerede, sistem tepsisinde ve arama panelinde görünmez. Bilgisayar uyuyunca ya da ekran kilitlenince uygulama da kilitlenir.</source>
        <translation>While locked, codes are not shown in the main window, the system tray or the search panel. The app also locks when the computer sleeps or the screen locks.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Eşleşen hesap yok.</source>
        <translation>No matching account.</translation>
    </message>
    <message>
        <source>Dosya</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Ekrandaki QR kodu tara</source>
        <translation>Scan QR code on screen</translation>
    </message>
    <message>
        <source>Anahtarı elle gir…</source>
        <translation>Enter key manually…</translation>
    </message>
    <message>
        <source>İçe aktar…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <source>Ayarlar…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>Çık</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Yardım</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Quillmint hakkında</source>
        <translation>About Quillmint</translation>
    </message>
    <message>
        <source>Araç çubuğu</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Ara</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Ekle</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>QR görselinden…</source>
        <translation>From a QR image…</translation>
    </message>
    <message>
        <source>Başka uygulamadan içe aktar…</source>
        <translation>Import from another app…</translation>
    </message>
    <message>
        <source>Google Authenticator&apos;dan toplu taşı…</source>
        <translation>Move all from Google Authenticator…</translation>
    </message>
    <message>
        <source>Ayarlar</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Ayarlar (Ctrl+,)</source>
        <translation>Settings (Ctrl+,)</translation>
    </message>
    <message>
        <source>Veriler bu bilgisayarda kalır</source>
        <translation>Data stays on this computer</translation>
    </message>
    <message>
        <source>Her yerden ara: </source>
        <translation>Search from anywhere: </translation>
    </message>
    <message>
        <source>Kodu kopyala</source>
        <translation>Copy code</translation>
    </message>
    <message>
        <source>Yedek kodlar…</source>
        <translation>Backup codes…</translation>
    </message>
    <message>
        <source>Düzenle…</source>
        <translation>Edit…</translation>
    </message>
    <message>
        <source>Sil…</source>
        <translation>Delete…</translation>
    </message>
    <message>
        <source>Hesap silinsin mi?</source>
        <translation>Delete account?</translation>
    </message>
    <message>
        <source> silinir ve anahtarı anahtarlıktan kaldırılır. Siteye yeniden girebilmek için 2FA&apos;yı sitede kapatmadıysan önce yedek kodlarını kontrol et.</source>
        <translation> will be deleted and its key removed from the keyring. If you have not turned off 2FA on the site, check your backup codes first so you can still sign in.</translation>
    </message>
    <message>
        <source>Sil</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Vazgeç</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Güncellemeleri denetle…</source>
        <translation>Check for updates…</translation>
    </message>
    <message>
        <source>Geri bildirim gönder…</source>
        <translation>Send feedback…</translation>
    </message>
    <message>
        <source>Görseller (%1)</source>
        <translation>Images (%1)</translation>
    </message>
    <message>
        <source>Tüm dosyalar (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Kodlar</source>
        <translation>Codes</translation>
    </message>
    <message>
        <source>Arama panelini aç</source>
        <translation>Open search panel</translation>
    </message>
    <message>
        <source>Telefona aktar…</source>
        <translation>Transfer to phone…</translation>
    </message>
    <message>
        <source>hesabı telefona aktarmak</source>
        <translation>transfer the account to a phone</translation>
    </message>
    <message>
        <source>Quillmint kilitlendi</source>
        <translation>Quillmint locked</translation>
    </message>
    <message>
        <source>Quillmint&apos;in kilidi açıldı</source>
        <translation>Quillmint unlocked</translation>
    </message>
</context>
<context>
    <name>ManualAdd</name>
    <message>
        <source>Anahtar geçersiz. Yalnız A–Z ve 2–7 karakterleri olur.</source>
        <translation>Invalid key. Only the characters A–Z and 2–7 are allowed.</translation>
    </message>
</context>
<context>
    <name>ManualAddSheet</name>
    <message>
        <source>Vazgeç</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ekle</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Anahtarı elle gir</source>
        <translation>Enter key manually</translation>
    </message>
    <message>
        <source>Site &quot;QR kodu tarayamıyorum&quot; seçeneğinde bir anahtar gösterir. Onu buraya yapıştır. otpauth:// bağlantısı da olur.</source>
        <translation>Under its &quot;I can&apos;t scan the QR code&quot; option, the site shows a key. Paste it here. An otpauth:// link works too.</translation>
    </message>
    <message>
        <source>ad@example.com</source>
        <translation>name@example.com</translation>
    </message>
    <message>
        <source>Anahtar</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Sağlayıcı</source>
        <translation>Provider</translation>
    </message>
    <message>
        <source>Hesap</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Gelişmiş</source>
        <translation>Advanced</translation>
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
        <translation>Algorithm</translation>
    </message>
    <message>
        <source>Basamak</source>
        <translation>Digits</translation>
    </message>
    <message>
        <source>Süre</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Sağlayıcı ya da hesap adı yaz.</source>
        <translation>Enter a provider or an account name.</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>Quillmint %1 istiyor.</source>
        <translation>Quillmint wants to %1.</translation>
    </message>
    <message>
        <source>Devam etmek için oturum parolanı gir.</source>
        <translation>Enter your session password to continue.</translation>
    </message>
    <message>
        <source>Parola</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Vazgeç</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Tamam</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Denetleniyor…</source>
        <translation>Checking…</translation>
    </message>
    <message>
        <source>Parola yanlış. Yeniden dene.</source>
        <translation>Wrong password. Try again.</translation>
    </message>
</context>
<context>
    <name>PendingReview</name>
    <message>
        <source>Ekran taranıyor…</source>
        <translation>Scanning the screen…</translation>
    </message>
    <message>
        <source>Telefondaki dışa aktarma QR&apos;ını telefon yansıtmayla ekranda aç. Birden çok QR varsa sırayla geç.</source>
        <translation>Show the phone&apos;s export QR code on the screen with phone mirroring. If there are several, go through them one by one.</translation>
    </message>
    <message>
        <source>Durdur</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Kodu sitedekiyle karşılaştır. Anahtarlar anahtarlığa yazılır.</source>
        <translation>Compare the code with the site&apos;s. Keys are written to the keyring.</translation>
    </message>
    <message>
        <source>Vazgeç</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Zaten ekli</source>
        <translation>Already added</translation>
    </message>
    <message numerus="yes">
        <source>%n hesap bulundu</source>
        <translation>
            <numerusform>%n account found</numerusform>
            <numerusform>%n accounts found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hesabı ekle</source>
        <translation>
            <numerusform>Add %n account</numerusform>
            <numerusform>Add %n accounts</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Permission</name>
    <message>
        <source>Ekrandaki QR kodu telefonsuz ekle</source>
        <translation>Add the QR code on the screen without a phone</translation>
    </message>
    <message>
        <source>Kodu tek kısayolla yazdır</source>
        <translation>Type the code with one shortcut</translation>
    </message>
    <message>
        <source>Bir kez kurulur. Sonra her taramada çalışır.</source>
        <translation>Set up once. It then works for every scan.</translation>
    </message>
    <message>
        <source>Kod yazdırmak X11 oturumunda çalışır.</source>
        <translation>Typing codes works in an X11 session.</translation>
    </message>
    <message>
        <source>Masaüstünün ekran görüntüsü portalını kur (xdg-desktop-portal)</source>
        <translation>Install your desktop&apos;s screenshot portal (xdg-desktop-portal)</translation>
    </message>
    <message>
        <source>Oturumu kapatıp yeniden aç</source>
        <translation>Log out and log in again</translation>
    </message>
    <message>
        <source>Oturumu kapat</source>
        <translation>Log out</translation>
    </message>
    <message>
        <source>Giriş ekranında X11 (Xorg) oturumunu seç</source>
        <translation>Choose the X11 (Xorg) session on the login screen</translation>
    </message>
    <message>
        <source>Quillmint&apos;i yeniden aç</source>
        <translation>Open Quillmint again</translation>
    </message>
    <message>
        <source>Ekran yalnız taramaya bastığında okunur. Görüntü kaydedilmez, hiçbir yere gönderilmez.</source>
        <translation>The screen is read only when you press scan. The picture is not saved or sent anywhere.</translation>
    </message>
    <message>
        <source>Yazdıkların okunmaz, saklanmaz, hiçbir yere gönderilmez. Quillmint yalnız kodu yazar.</source>
        <translation>What you type is not read, stored or sent anywhere. Quillmint only types the code.</translation>
    </message>
    <message>
        <source>Wayland&apos;de kodu masaüstünün uzak masaüstü portalı yazar; bu masaüstü onu sunmuyor.</source>
        <translation>On Wayland the code is typed by the desktop&apos;s remote desktop portal; this desktop does not offer it.</translation>
    </message>
    <message>
        <source>Masaüstü klavyeyi kullanma izni istedi, izin verilmedi.</source>
        <translation>The desktop asked for permission to use the keyboard, and it was not given.</translation>
    </message>
    <message>
        <source>Masaüstünün uzak masaüstü portalı yanıt vermedi.</source>
        <translation>The desktop&apos;s remote desktop portal did not answer.</translation>
    </message>
    <message>
        <source>Wayland&apos;de kodu masaüstünün uzak masaüstü portalı yazar; ilk yazdırmada izin isteyebilir.</source>
        <translation>On Wayland the code is typed by the desktop&apos;s remote desktop portal; it may ask for permission the first time.</translation>
    </message>
    <message>
        <source>Masaüstünün uzak masaüstü portalını kur (xdg-desktop-portal ile KDE ya da GNOME arka ucu)</source>
        <translation>Install the desktop&apos;s remote desktop portal (xdg-desktop-portal with the KDE or GNOME back end)</translation>
    </message>
    <message>
        <source>Kodu hızlı panelden yeniden yazdır</source>
        <translation>Type the code again from the quick panel</translation>
    </message>
    <message>
        <source>Masaüstü klavyeyi kullanma izni isteyince izin ver</source>
        <translation>Allow it when the desktop asks for permission to use the keyboard</translation>
    </message>
</context>
<context>
    <name>PermissionWindow</name>
    <message>
        <source>Şimdi değil</source>
        <translation>Not now</translation>
    </message>
    <message>
        <source>İzin verildi.</source>
        <translation>Permission granted.</translation>
    </message>
    <message>
        <source>İzin bekleniyor…</source>
        <translation>Waiting for permission…</translation>
    </message>
</context>
<context>
    <name>PortalShortcuts</name>
    <message>
        <source>Arama panelini aç ya da kapat</source>
        <translation>Open or close the search panel</translation>
    </message>
</context>
<context>
    <name>PrivacyNote</name>
    <message>
        <source>2FA anahtarların yalnız bu bilgisayarın anahtarlığında durur ve hiçbir yere gönderilmez. Hesap yok, veri toplamayız. Uygulama internete yalnız yeni sürüm var mı diye bakmak için bağlanır.</source>
        <translation>Your 2FA keys stay only in this computer&apos;s keyring and are never sent anywhere. No account, and we collect no data. The app goes online only to see whether there is a new version.</translation>
    </message>
</context>
<context>
    <name>QuickPanel</name>
    <message>
        <source>Hesap ara</source>
        <translation>Search accounts</translation>
    </message>
    <message>
        <source>↑↓ seç · Esc kapat</source>
        <translation>↑↓ select · Esc close</translation>
    </message>
    <message>
        <source>Eşleşen hesap yok.</source>
        <translation>No matching account.</translation>
    </message>
    <message>
        <source>↩ yaz · Alt+↩ kopyala</source>
        <translation>↩ type · Alt+↩ copy</translation>
    </message>
    <message>
        <source>↩ kopyala · Alt+↩ yaz</source>
        <translation>↩ copy · Alt+↩ type</translation>
    </message>
    <message>
        <source>Henüz hesap yok. Sistem tepsisinden ya da ana pencereden ekle.</source>
        <translation>No accounts yet. Add one from the system tray or the main window.</translation>
    </message>
</context>
<context>
    <name>QuillmintApp</name>
    <message>
        <source>Ana pencereyi aç</source>
        <translation>Open main window</translation>
    </message>
    <message>
        <source>Çık</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Şimdi kilitle</source>
        <translation>Lock now</translation>
    </message>
</context>
<context>
    <name>Scan</name>
    <message>
        <source>QR kod bir 2FA hesabı içermiyor.</source>
        <translation>The QR code does not contain a 2FA account.</translation>
    </message>
    <message>
        <source>Ekranda QR kod bulunamadı. QR kodu görünür hale getir ve yeniden dene.</source>
        <translation>No QR code found on the screen. Make the QR code visible and try again.</translation>
    </message>
</context>
<context>
    <name>SearchProvider</name>
    <message>
        <source>Quillmint kilitli — açmak için seç</source>
        <translation>Quillmint is locked — select to unlock</translation>
    </message>
    <message>
        <source>Kodu yaz</source>
        <translation>Type code</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Verildi</source>
        <translation>Granted</translation>
    </message>
    <message>
        <source>İzin ver…</source>
        <translation>Allow…</translation>
    </message>
    <message>
        <source>Ayarlar</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Genel</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Güvenlik</source>
        <translation>Security</translation>
    </message>
    <message>
        <source>Veri</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Hakkında</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Dil</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Yeni dil, uygulama yeniden açılınca geçerli olur.</source>
        <translation>The new language applies when the app is reopened.</translation>
    </message>
    <message>
        <source>Yeniden aç</source>
        <translation>Reopen</translation>
    </message>
    <message>
        <source>Görünüm</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>Kısayol yok</source>
        <translation>No shortcut</translation>
    </message>
    <message>
        <source>Arama paneli</source>
        <translation>Search panel</translation>
    </message>
    <message>
        <source>Bu kısayolu başka bir uygulama kullanıyor. Başka bir kısayol seç.</source>
        <translation>Another app uses this shortcut. Choose another shortcut.</translation>
    </message>
    <message>
        <source>Kodu kopyalar</source>
        <translation>Copies the code</translation>
    </message>
    <message>
        <source>Kodu öndeki uygulamaya yazar</source>
        <translation>Types the code into the front app</translation>
    </message>
    <message>
        <source>↩ tuşu</source>
        <translation>↩ key</translation>
    </message>
    <message>
        <source>Alt+↩ diğer işlemi yapar. Kod yazmak için Erişilebilirlik izni gerekir; Quillmint yazdıklarını okumaz.</source>
        <translation>Alt+↩ does the other action. Typing codes needs the Accessibility permission; Quillmint does not read what you type.</translation>
    </message>
    <message>
        <source>Erişilebilirlik izni</source>
        <translation>Accessibility permission</translation>
    </message>
    <message>
        <source>Ekran Kaydı izni</source>
        <translation>Screen Recording permission</translation>
    </message>
    <message>
        <source>Ekran yalnız QR taramaya bastığında okunur.</source>
        <translation>The screen is read only when you press QR scan.</translation>
    </message>
    <message>
        <source>Kısayollar ve betikler</source>
        <translation>Shortcuts and scripts</translation>
    </message>
    <message>
        <source>Kodu kopyala</source>
        <translation>Copy code</translation>
    </message>
    <message>
        <source>Kodu yaz</source>
        <translation>Type code</translation>
    </message>
    <message>
        <source>QR tara</source>
        <translation>Scan QR</translation>
    </message>
    <message>
        <source>Masaüstü kısayollarında ya da betiklerde &quot;quillmint URL&quot; komutuyla kullan. account: sağlayıcı ya da hesap adının bir parçası.</source>
        <translation>Use with the command &quot;quillmint URL&quot; in desktop shortcuts or scripts. account: part of the provider or account name.</translation>
    </message>
    <message>
        <source>Oturum açılınca Quillmint&apos;i başlat</source>
        <translation>Start Quillmint when you log in</translation>
    </message>
    <message>
        <source>Pencere kapanınca sistem tepsisi bildirimini göster</source>
        <translation>Show the system tray notice when the window closes</translation>
    </message>
    <message>
        <source>Yalnız uyku ve ekran kilidinde</source>
        <translation>Only on sleep and screen lock</translation>
    </message>
    <message>
        <source>%1 dk</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>Hareketsizlikten sonra kilitlen</source>
        <translation>Lock after inactivity</translation>
    </message>
    <message>
        <source>kilidi açmak</source>
        <translation>turn on the lock</translation>
    </message>
    <message>
        <source>kilidi kapatmak</source>
        <translation>turn off the lock</translation>
    </message>
    <message>
        <source>Silme</source>
        <translation>Don&apos;t clear</translation>
    </message>
    <message>
        <source>%1 sn sonra</source>
        <translation>After %1 s</translation>
    </message>
    <message>
        <source>Kopyalanan kodu panodan sil</source>
        <translation>Clear copied code from clipboard</translation>
    </message>
    <message>
        <source>Kod pano yöneticilerine gizli olarak işaretlenir; çoğu onu kaydetmez.</source>
        <translation>The code is marked as secret for clipboard managers; most do not save it.</translation>
    </message>
    <message>
        <source>İlk yapıştırmadan sonra panodan sil</source>
        <translation>Clear from clipboard after the first paste</translation>
    </message>
    <message>
        <source>Kod kopyalandıktan sonra kısa süre yalnız Ctrl+V&apos;ye basılıp basılmadığına bakılır. Başka tuş kaydedilmez. Erişilebilirlik izni gerekir.</source>
        <translation>For a short time after copying, only whether Ctrl+V is pressed is checked. No other key is recorded. Needs the Accessibility permission.</translation>
    </message>
    <message>
        <source>2FA anahtarları bu bilgisayarın anahtarlığında, hesap adları ~/.local/share/Quillmint klasöründe durur. Hiçbir sunucuya gönderilmez, buluta yüklenmez.</source>
        <translation>2FA keys stay in this computer&apos;s keyring, account names in the ~/.local/share/Quillmint folder. Nothing is sent to a server or uploaded to the cloud.</translation>
    </message>
    <message>
        <source>Klasörü dosya yöneticisinde göster</source>
        <translation>Show folder in the file manager</translation>
    </message>
    <message>
        <source>Şifreli yedek</source>
        <translation>Encrypted backup</translation>
    </message>
    <message>
        <source>Bilgisayarın kaybolursa hesaplarına ulaşmak için yedek al. Dosya parolayla şifrelenir; parolayı unutursan açılamaz.</source>
        <translation>Make a backup so you can reach your accounts if you lose your computer. The file is encrypted with a password; if you forget the password it cannot be opened.</translation>
    </message>
    <message>
        <source>Parola</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Parola (tekrar)</source>
        <translation>Password (again)</translation>
    </message>
    <message>
        <source>Yedeği kaydet…</source>
        <translation>Save backup…</translation>
    </message>
    <message>
        <source>Geri yüklemek için: İçe aktar › Dosya seç.</source>
        <translation>To restore: Import › Choose file.</translation>
    </message>
    <message>
        <source>yedek almak</source>
        <translation>make a backup</translation>
    </message>
    <message>
        <source>Masaüstünün atadığı tuşlar: %1</source>
        <translation>Keys the desktop assigned: %1</translation>
    </message>
    <message>
        <source>Masaüstünün onayı bekleniyor.</source>
        <translation>Waiting for the desktop to confirm.</translation>
    </message>
    <message>
        <source>Bu masaüstü uygulamalara genel kısayol vermiyor. Masaüstünün klavye ayarlarında bu komuta bir kısayol ata:</source>
        <translation>This desktop gives apps no global shortcuts. Assign a shortcut to this command in the desktop&apos;s keyboard settings:</translation>
    </message>
    <message>
        <source>Masaüstü kısayolu tanımlamadı. Masaüstünün klavye ayarlarında bu komuta bir kısayol ata:</source>
        <translation>The desktop did not set up the shortcut. Assign a shortcut to this command in the desktop&apos;s keyboard settings:</translation>
    </message>
    <message>
        <source>Bu masaüstü arka plandaki uygulamaların panoyu silmesine izin vermiyor; kopyalanan kod, yerine başka bir şey kopyalanana dek panoda kalır.</source>
        <translation>This desktop does not let background applications clear the clipboard; a copied code stays there until something else is copied.</translation>
    </message>
    <message>
        <source>Kod, başka bir uygulama onu panodan ilk aldığında silinir. Hiçbir tuşa bakılmaz, izin gerekmez.</source>
        <translation>The code is removed once another application first takes it from the clipboard. No keys are watched, and no permission is needed.</translation>
    </message>
    <message>
        <source>Başka uygulamaya taşı</source>
        <translation>Move to another app</translation>
    </message>
    <message>
        <source>Hesapları Google Authenticator&apos;a ve aktarım kodlarını okuyan başka uygulamalara QR koduyla aktar.</source>
        <translation>Transfer your accounts by QR code to Google Authenticator and other apps that read its transfer codes.</translation>
    </message>
    <message>
        <source>Telefona aktar…</source>
        <translation>Transfer to phone…</translation>
    </message>
    <message>
        <source>Bağlantılar olarak dışa aktar…</source>
        <translation>Export as links…</translation>
    </message>
    <message>
        <source>Dikkat: bağlantı dosyası her anahtarı şifresiz taşır; dosyayı okuyabilen herkes kodlarını üretebilir. Aktarım bitince dosyayı sil.</source>
        <translation>Caution: the links file holds every key unencrypted; anyone who can read it can generate your codes. Delete the file once the transfer is done.</translation>
    </message>
    <message>
        <source>hesapları telefona aktarmak</source>
        <translation>transfer the accounts to a phone</translation>
    </message>
    <message>
        <source>bağlantıları dışa aktarmak</source>
        <translation>export the links</translation>
    </message>
    <message>
        <source>Bağlantıları şifresiz kaydet…</source>
        <translation>Save links unencrypted…</translation>
    </message>
    <message>
        <source>Quillmint bağlantıları.txt</source>
        <translation>Quillmint links.txt</translation>
    </message>
</context>
<context>
    <name>ShortcutRecorder</name>
    <message>
        <source>Kısayolu kaldır</source>
        <translation>Remove shortcut</translation>
    </message>
    <message>
        <source>Tuşlara bas…</source>
        <translation>Press keys…</translation>
    </message>
    <message>
        <source>Kısayol yok</source>
        <translation>No shortcut</translation>
    </message>
    <message>
        <source>Arama paneli kısayolu: %1</source>
        <translation>Search panel shortcut: %1</translation>
    </message>
</context>
<context>
    <name>Store</name>
    <message>
        <source>Anahtarlığa yazılamadı. Hesap eklenmedi.</source>
        <translation>Could not write to the keyring. No account was added.</translation>
    </message>
    <message numerus="yes">
        <source>%n hesap eklendi.</source>
        <translation>
            <numerusform>%n account added.</numerusform>
            <numerusform>%n accounts added.</numerusform>
        </translation>
    </message>
    <message>
        <source>Yeni hesap yok, hepsi zaten ekli.</source>
        <translation>No new accounts; all of them are already added.</translation>
    </message>
    <message>
        <source>Anahtarlığa yazılamadı.</source>
        <translation>Could not write to the keyring.</translation>
    </message>
    <message>
        <source>Şifreli yedek kaydedildi.</source>
        <translation>Encrypted backup saved.</translation>
    </message>
    <message>
        <source>%1 kodu kopyalandı</source>
        <translation>%1 code copied</translation>
    </message>
    <message>
        <source>%1 sıradan bir dosya değil. Yedeği başka bir yere kaydet.</source>
        <translation>%1 is not a regular file. Save the backup somewhere else.</translation>
    </message>
    <message>
        <source>Hesap dosyası okunamadı. Eski dosya %1 olarak saklandı.</source>
        <translation>The accounts file could not be read. The old file was kept as %1.</translation>
    </message>
    <message>
        <source>Yedek yazılamadı: %1</source>
        <translation>The backup could not be written: %1</translation>
    </message>
    <message>
        <source>Anahtarlıktaki “%1” kaydı bozuk; okunabilen kısmı yüklendi. Kopyası alınamadığı için kayda yazılmayacak.</source>
        <translation>The keyring item “%1” is damaged; what could be read was loaded. No copy of it could be made, so it will not be written over.</translation>
    </message>
    <message>
        <source>Anahtarlıktaki “%1” kaydı bozuk; okunabilen kısmı yüklendi. Kaydın aslı “%2” adıyla saklandı.</source>
        <translation>The keyring item “%1” is damaged; what could be read was loaded. The original item was kept as “%2”.</translation>
    </message>
    <message>
        <source>Hesap dosyası yazılamadı: %1</source>
        <translation>The accounts file could not be written: %1</translation>
    </message>
    <message>
        <source>Ayarlar dosyası yazılamadı: %1</source>
        <translation>The settings file could not be written: %1</translation>
    </message>
    <message>
        <source>Ayarlar dosyası okunamadı. Eski dosya %1 olarak saklandı.</source>
        <translation>The settings file could not be read. The old file was kept as %1.</translation>
    </message>
    <message>
        <source>%1 sıradan bir dosya değil. Başka bir yere kaydet.</source>
        <translation>%1 is not a regular file. Save somewhere else.</translation>
    </message>
    <message>
        <source>Bağlantılar yazılamadı: %1</source>
        <translation>Could not write the links: %1</translation>
    </message>
    <message>
        <source>Bağlantılar kaydedildi.</source>
        <translation>Links saved.</translation>
    </message>
</context>
<context>
    <name>TransferSheet</name>
    <message>
        <source>‹ Önceki</source>
        <translation>‹ Previous</translation>
    </message>
    <message>
        <source>Sonraki ›</source>
        <translation>Next ›</translation>
    </message>
    <message>
        <source>Telefona aktar</source>
        <translation>Transfer to phone</translation>
    </message>
    <message>
        <source>Google Authenticator&apos;da: ⋮ › Hesapları aktar › Hesapları içe aktar, sonra buradaki her kodu sırayla tara.</source>
        <translation>In Google Authenticator: ⋮ › Transfer accounts › Import accounts, then scan each code here in turn.</translation>
    </message>
    <message numerus="yes">
        <source>%n hesap bu yolla aktarılamaz (30 saniyeden farklı süre, 6 ya da 8 dışında basamak ya da çok uzun ad). Onları Ayarlar › Veri › Bağlantılar olarak dışa aktar ile taşı.</source>
        <translation>
            <numerusform>%n account cannot be transferred this way (a period other than 30 seconds, digits other than 6 or 8, or a very long name). Move it with Settings › Data › Export as links.</numerusform>
            <numerusform>%n accounts cannot be transferred this way (a period other than 30 seconds, digits other than 6 or 8, or a very long name). Move them with Settings › Data › Export as links.</numerusform>
        </translation>
    </message>
    <message>
        <source>Kodlar anahtarları şifresiz taşır; yalnız kimse ekranını görmüyorken göster. Hiçbir yere kaydedilmez ve bu pencere kapanınca silinir.</source>
        <translation>The codes carry the keys unencrypted; show them only when nobody can see your screen. They are saved nowhere and are discarded when this window closes.</translation>
    </message>
    <message>
        <source>Kapat</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Aktarılabilecek hesap yok.</source>
        <translation>No account can be transferred.</translation>
    </message>
    <message>
        <source>Bu kod çizilemedi.</source>
        <translation>This code could not be drawn.</translation>
    </message>
    <message>
        <source>Önceki</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Sonraki</source>
        <translation>Next</translation>
    </message>
</context>
<context>
    <name>TrayPanel</name>
    <message>
        <source>Henüz hesap yok.</source>
        <translation>No accounts yet.</translation>
    </message>
    <message>
        <source>QR kodu ekranda aç ve tara.</source>
        <translation>Open the QR code on the screen and scan it.</translation>
    </message>
    <message>
        <source>Hesap ara</source>
        <translation>Search accounts</translation>
    </message>
    <message>
        <source>Tıkla, kod kopyalansın.</source>
        <translation>Click to copy the code.</translation>
    </message>
    <message>
        <source>Ekranı tara</source>
        <translation>Scan screen</translation>
    </message>
    <message>
        <source>Ana pencereyi aç</source>
        <translation>Open main window</translation>
    </message>
    <message>
        <source>Ayarlar</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Ayarlar (Ctrl+,)</source>
        <translation>Settings (Ctrl+,)</translation>
    </message>
    <message>
        <source>Çık</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Şimdi kilitle</source>
        <translation>Lock now</translation>
    </message>
</context>
<context>
    <name>URLCommands</name>
    <message>
        <source>%1 için hesap bulunamadı.</source>
        <translation>No account found for %1.</translation>
    </message>
    <message>
        <source>%1 kodunu kopyalamak</source>
        <translation>copy your %1 code</translation>
    </message>
    <message>
        <source>%1 kodunu yazmak</source>
        <translation>type your %1 code</translation>
    </message>
</context>
<context>
    <name>UpdateSettings</name>
    <message>
        <source>Güncelleme</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>Güncellemeleri otomatik denetle</source>
        <translation>Check for updates automatically</translation>
    </message>
    <message>
        <source>Sürüm %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Sonra</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>Güncelle</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Vazgeç</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Şimdi denetle</source>
        <translation>Check now</translation>
    </message>
    <message>
        <source>Quillmint günde bir kez %1 adresinden yalnız sürüm bilgisini okur. Kişisel veri gönderilmez.</source>
        <translation>Once a day Quillmint reads only the version information from %1. No personal data is sent.</translation>
    </message>
    <message>
        <source>Denetleniyor…</source>
        <translation>Checking…</translation>
    </message>
    <message>
        <source>Yeni sürüm var: %1</source>
        <translation>New version available: %1</translation>
    </message>
    <message>
        <source>İndiriliyor…</source>
        <translation>Downloading…</translation>
    </message>
    <message>
        <source>Hazırlanıyor…</source>
        <translation>Preparing…</translation>
    </message>
    <message>
        <source>Kuruluyor. Quillmint yeniden açılacak.</source>
        <translation>Installing. Quillmint will open again.</translation>
    </message>
    <message>
        <source>Güncelsin. En yeni sürümü kullanıyorsun.</source>
        <translation>You are up to date. You are using the newest version.</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>Güncelleme sunucusu yanıt vermedi.</source>
        <translation>The update server did not answer.</translation>
    </message>
    <message>
        <source>Güncelleme sunucusu güvenli olmayan bir adrese yönlendirdi.</source>
        <translation>The update server redirected to an unsafe address.</translation>
    </message>
    <message>
        <source>Güncelleme bilgisi okunamadı.</source>
        <translation>Could not read the update information.</translation>
    </message>
    <message>
        <source>Güncelleme bilgisi alınamadı (HTTP %1).</source>
        <translation>Could not get the update information (HTTP %1).</translation>
    </message>
    <message>
        <source>Güncelleme sunucusunun sertifikası doğrulanamadı.</source>
        <translation>The update server&apos;s certificate could not be verified.</translation>
    </message>
    <message>
        <source>Güncelleme sunucusuna ulaşılamadı.</source>
        <translation>Could not reach the update server.</translation>
    </message>
</context>
</TS>
