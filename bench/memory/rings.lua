-- The same program as rings.vorda: objects made and dropped in rings of
-- three; the number of objects is the first argument.
local RingNode = {}
RingNode.__index = RingNode

function RingNode.new()
  return setmetatable({}, RingNode)
end

function RingNode:link(o)
  self.next = o
end

local rings = math.floor(tonumber(arg[1]) / 3)
for _ = 1, rings do
  local a, b, c = RingNode.new(), RingNode.new(), RingNode.new()
  a:link(b)
  b:link(c)
  c:link(a)
end
print("rings " .. rings)
