#pragma once

/// Whether fprintd (system bus) has a reader with at least one finger enrolled for the current user.
/// It only chooses the lock's labels: the prompt asks for the password in every case. Blocks on the
/// bus for up to a few seconds, so it belongs on a worker thread.
bool fingerprintEnrolled();
