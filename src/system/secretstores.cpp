#include "system/secretstores.h"

#include "system/linux/libsecretstore.h"

std::unique_ptr<SecretStore> makeSystemSecretStore()
{
    return std::make_unique<LibSecretStore>();
}
