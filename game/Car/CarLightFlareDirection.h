#pragma once

// Which way a lamp's flare faces on the car.
enum class CarLightFlareDirection : int { Front = 0, Rear = 1, Left = 2, Right = 3 };
