// The only code that calls libpam. Built both as the module the application loads for the first
// password check and as objects that tests link in; see system/linux/pamcheck.h.
#include "system/linux/pamcheck.h"

#include <cstdlib>
#include <cstring>
#include <security/pam_appl.h>
#include <string_view>

namespace {

// Answers every password question with the one password; other messages need no answer.
int converse(int count, const struct pam_message **messages, struct pam_response **responses, void *data)
{
    if (count <= 0 || count > PAM_MAX_NUM_MSG)
        return PAM_CONV_ERR;
    const auto *password = static_cast<const std::string_view *>(data);
    auto *replies = static_cast<pam_response *>(std::calloc(std::size_t(count), sizeof(pam_response)));
    if (!replies)
        return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        const int style = messages[i]->msg_style;
        if (style != PAM_PROMPT_ECHO_OFF && style != PAM_PROMPT_ECHO_ON)
            continue;
        // PAM frees (and wipes) what it is given, so it gets its own copy.
        replies[i].resp = strndup(password->data(), password->size());
        if (!replies[i].resp) {
            for (int j = 0; j < i; ++j) {
                if (replies[j].resp) {
                    explicit_bzero(replies[j].resp, std::strlen(replies[j].resp));
                    std::free(replies[j].resp);
                }
            }
            std::free(replies);
            return PAM_BUF_ERR;
        }
    }
    *responses = replies;
    return PAM_SUCCESS;
}

} // namespace

bool quillmint_pam_check(
    const char *service, const char *user, const char *configDir, const char *password, std::size_t length)
{
    std::string_view secret(password, length);
    pam_conv conversation {converse, &secret};
    pam_handle_t *handle = nullptr;
    int status = pam_start_confdir(service, user, &conversation, configDir, &handle);
    if (status != PAM_SUCCESS)
        return false;
    status = pam_authenticate(handle, PAM_SILENT);
    if (status == PAM_SUCCESS)
        status = pam_acct_mgmt(handle, PAM_SILENT);
    pam_end(handle, status);
    return status == PAM_SUCCESS;
}
