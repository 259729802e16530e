#pragma once
#include <cstddef>
#include <stack>

// Waits on game time or real time for routines, taken from two small pools so that waiting does
// not allocate. Main thread only.
class BetterWaitForSeconds {
public:
    static constexpr int POOL_INITIAL_SIZE = 4;

    class WaitForSecondsClass {
    public:
        float waitUntil = 0;
        void Initialize(float seconds);
        bool keepWaiting();
    };

    class WaitForSecondsRealtimeClass {
    public:
        float waitUntil = 0;
        void Initialize(float seconds);
        bool keepWaiting();
    };

    static WaitForSecondsClass* WaitForSeconds(float seconds);
    static WaitForSecondsRealtimeClass* WaitForSecondsRealtime(float seconds);
    static void Pool(WaitForSecondsClass* wait);
    static void Pool(WaitForSecondsRealtimeClass* wait);

    static size_t WaitForSecondsPoolSize();
    static size_t WaitForSecondsRealtimePoolSize();

private:
    static void EnsureFilled();
    static std::stack<WaitForSecondsClass*>& waitForSecondsPool();
    static std::stack<WaitForSecondsRealtimeClass*>& waitForSecondsRealtimePool();
};
