#pragma once

// A position from 0 to count - 1, each with the same chance; 0 when count is 0 or less.
int RandomIndex(int count);
