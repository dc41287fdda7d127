// Placeholder until the keyring backend lands.
