#pragma once

// The device's time since boot, in whole seconds.
class SystemBootTime {
public:
    // Halves go to the even neighbour (2.5 s gives 2, 1.5 s gives 2).
    static int GetSystemUpTime();
};
