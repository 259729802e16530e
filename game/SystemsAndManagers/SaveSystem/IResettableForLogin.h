#pragma once

// A manager that forgets per-account state after a login.
class IResettableForLogin {
public:
    virtual ~IResettableForLogin() = default;
    // Adds itself with ResetForLoginClassContainer::Add.
    virtual void RegisterForLogin() = 0;
    virtual void OnResetForLogin() = 0;
};
