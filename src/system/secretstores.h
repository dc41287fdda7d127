#pragma once

#include "core/secretstore.h"

#include <memory>

/// The keyring backend of this system, chosen here and nowhere else.
std::unique_ptr<SecretStore> makeSystemSecretStore();
