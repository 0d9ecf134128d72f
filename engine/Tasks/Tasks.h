#pragma once

// Everything game code needs to write async flows.
#include "engine/Tasks/CancellationToken.h"
#include "engine/Tasks/CancellationTokenSource.h"
#include "engine/Tasks/Task.h"
#include "engine/Tasks/TaskCanceledError.h"
#include "engine/Tasks/TaskCompletionSource.h"
#include "engine/Tasks/TaskScheduler.h"
#include "engine/Tasks/Threading.h"
#include "engine/Tasks/Waits.h"
#include "engine/Tasks/WhenAll.h"
