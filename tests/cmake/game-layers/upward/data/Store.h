#pragma once
// One way only: no circle, but the bus stands below the store.
