#pragma once

#include <Qt>

/// Item data roles of an account list model, read by AccountRowDelegate. The model also answers
/// Qt::AccessibleTextRole with AccountRow::accessibleText, so screen readers hear title and code.
enum AccountDataRole : int {
    AccountRole = Qt::UserRole + 1, // Account
    CodeRole, // QString, the current code without grouping
    RemainingRole, // double, seconds left in the code's period
    SuggestedRole, // bool, the account belongs to the site in the front browser
};
