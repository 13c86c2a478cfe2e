// Blocks of the current layer: a block made of the highlighted elements, and blocks
// broken up into their elements, each as one undo step.
#pragma once

class T2DEditor;
class TOblBufer;

// The modes of the blocks window.
inline constexpr int BlockModeDestroy = 15;
inline constexpr int BlockModeDestroyAssemblies = 30;
inline constexpr int BlockModeSelect = 151;

// Asks for the name (the top-level block count + 1 by default) and makes the block
// of the highlighted elements of the current layer as one undo step.
void MakeBlockFromSelection(T2DEditor& Editor);
// Breaks up the block at Index of Buffer as one undo step; a block without elements
// stays.
void DestroyBlock(TOblBufer& Buffer, int Index);
// Breaks up every highlighted block of the list, also inside unhighlighted ones.
void DestroyMarkedBlocks(TOblBufer& List);
