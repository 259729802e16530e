/*
 * Looks up a sticker's price on each call, the id "s" reading the key "Decal_s".
 */
#include "Car/CarPaintDecalItem.h"

#include "SystemsAndManagers/RemoteData.h"

Cost CarPaintDecalItem::cost() const {
    return RemoteData::Instance().CustomizationPrices()["Decal_" + id];
}
