#pragma once
// The whole task library in one include.

#include "tasks/c_task.h"
#include "tasks/c_task_extension.h"
#include "tasks/c_task_handle.h"
#include "tasks/c_task_mgr.h"
#include "tasks/custom_yield_instruction.h"
#include "tasks/light_resumer.h"
#include "tasks/pool.h"
#include "tasks/resumer.h"
#include "tasks/routine_manager.h"
#include "tasks/routine_manager_behavior.h"
#include "tasks/wait_for_all.h"
#include "tasks/wait_for_any.h"
#include "tasks/waits.h"
