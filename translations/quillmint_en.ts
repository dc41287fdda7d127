<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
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
            <translation>Usage:
  quillmint [quillmint://…]                 start the application
  quillmint totp KEY [--algorithm SHA1|SHA256|SHA512] [--digits N] [--period N] [--at UNIX]
                                            print one code (KEY - reads it from standard input)
  quillmint parse [FILE|-] [--password-file F]
                                            print, as JSON, the accounts an import would add
  quillmint code [QUERY] [--at UNIX]        print the code of the first matching account
  quillmint list [--json]                   list the accounts (keys are never printed)
  quillmint export FILE --password-file F   write an encrypted backup of every account
  quillmint --help | --version

Passwords are never taken from arguments: --password-file - reads the first line of standard input.
Exit status: 0 done, 1 the operation failed, 2 usage error.
</translation>
        </message>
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
            <source>Anahtar 80 bitten kısa. Sitede 2FA'yı kapatıp yeniden açarak yeni anahtar al.</source>
            <translation>The key is shorter than 80 bits. Turn 2FA off and on again on the site to get a new key.</translation>
        </message>
        <message>
            <source>Bilgisayarına ulaşamazsan bu sitelere ancak yedek kodlarla girersin. Sitenin verdiği kodları hesabın yanına kaydet.</source>
            <translation>If you cannot reach your computer, backup codes are the only way into these sites. Save the codes the site gave you with the account.</translation>
        </message>
        <message>
            <source>Bilgisayar kaybolursa hesaplarına ulaşamazsın. Ayarlar › Veri'den şifreli yedek al.</source>
            <translation>If the computer is lost, you lose your accounts. Make an encrypted backup in Settings › Data.</translation>
        </message>
        <message>
            <source>Yeni hesaplar yedekte yok. Ayarlar › Veri'den yeni yedek al.</source>
            <translation>The new accounts are not in the backup. Make a new backup in Settings › Data.</translation>
        </message>
        <message>
            <source>Bilgisayarını başkası kullanırsa kodlarını görebilir. Ayarlar › Güvenlik'ten kilidi aç.</source>
            <translation>Anyone who uses your computer can see your codes. Turn on the lock in Settings › Security.</translation>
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
    </context>
    <context>
        <name>ManualAdd</name>
        <message>
            <source>Anahtar geçersiz. Yalnız A–Z ve 2–7 karakterleri olur.</source>
            <translation>Invalid key. Only the characters A–Z and 2–7 are allowed.</translation>
        </message>
    </context>
    <context>
        <name>Scan</name>
        <message>
            <source>QR kod bir 2FA hesabı içermiyor.</source>
            <translation>The QR code does not contain a 2FA account.</translation>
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
            <source>%1 sıradan bir dosya değil. Yedeği başka bir yere kaydet.</source>
            <translation>%1 is not a regular file. Save the backup somewhere else.</translation>
        </message>
        <message>
            <source>Hesap dosyası okunamadı. Eski dosya %1 olarak saklandı.</source>
            <translation>The accounts file could not be read. The old file was kept as %1.</translation>
        </message>
    </context>
    <context>
        <name>URLCommands</name>
        <message>
            <source>%1 için hesap bulunamadı.</source>
            <translation>No account found for %1.</translation>
        </message>
    </context>
</TS>
