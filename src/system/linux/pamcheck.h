#pragma once

#include <cstddef>

/// Linux-PAM's authentication and account check of `user` under `service`, answering every
/// password question with `password`; `configDir` replaces /etc/pam.d when not null. Weak, so that
/// a program linking it in (tests) uses its own; the application loads it from libquillmint-pam.so
/// the first time a password is checked.
extern "C" __attribute__((weak, visibility("default"))) bool quillmint_pam_check(
    const char *service, const char *user, const char *configDir, const char *password, std::size_t length);
