/*
 * Puts a dialog back into the pool, where the next search can pick it up.
 */
#include "SystemsAndManagers/Dialog.h"

void Dialog::Close() {
    isUseable = true;
    gameObject().SetActive(false);
}
