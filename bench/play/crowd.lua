-- The same work as the crowd page, as a plain loop over 1000 tables: every
-- frame each mover moves once. Prints the sum of positions as a check.
local frames = tonumber(arg[1]) or 1000
local movers = {}
for i = 0, 999 do movers[#movers + 1] = {x = i % 320, dx = 1 + i % 3} end
for _ = 1, frames do
  for _, m in ipairs(movers) do
    m.x = m.x + m.dx
    if m.x > 320 then m.x = 0 end
  end
end
local sum = 0
for _, m in ipairs(movers) do sum = sum + m.x end
print(sum)
