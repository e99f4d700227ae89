// The backend header that platform/beside.cpp finds beside itself.
#pragma once
