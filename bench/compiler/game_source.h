// Generated script source for the compiler benchmarks: ordinary game code
// whose names vary with a number, so that a text of any size names as many
// methods, members and globals as hand-written code of that size would.
#pragma once

#include <string>

namespace vorda::bench {

// One method of ordinary game code: locals, loops, conditions, calls,
// member chains, strings and comments. It calls the native `wobble` and
// names the classes classes.game.Bullet and classes.game.Spark.
inline std::string GameMethod(int n) {
  const std::string id = std::to_string(n);
  return "// moves enemy group " + id + " one step\n"
         "function step" + id + "(dx, dy, speed) {\n"
         "  var i, e, hit, count;\n"
         "  count = 0;\n"
         "  for (i = 0; i < enemies.size(); i++) {\n"
         "    e = enemies.get(i);\n"
         "    if (e.alive && !e.frozen) {\n"
         "      e.x += dx * speed + wobble(i, " + id + ") % 3;\n"
         "      e.y -= (dy - 1.5) / 2;\n"
         "      hit = e is classes.game.Bullet || e.hp <= 0;\n"
         "    } else {\n"
         "      e.respawn(\"enemy" + id + "\", new classes.game.Spark(e.x, e.y));\n"
         "    }\n"
         "    count++;\n"
         "  }\n"
         "  /* scan the list again for anything that left the screen */\n"
         "  for (e in enemies) if (e.x < 0 || e.x > 640) e.die();\n"
         "  while (count > 10) { count -= 10; if (count == 3) break; }\n"
         "  $score = $score + count * 100;\n"
         "  return count;\n"
         "}\n";
}

// The small methods a large class is full of: accessors of a member of its
// own, a global of its own, and calls of GameMethod(n) and of the accessors
// of `neighbour` (a number whose methods the class also has).
inline std::string AccessorMethods(int n, int neighbour) {
  const std::string id = std::to_string(n);
  const std::string previous = std::to_string(neighbour);
  return "function getSpeed" + id + "() { return speed" + id + "; }\n"
         "function setSpeed" + id + "(v) { speed" + id + " = v; $top" + id + " = v; }\n"
         "function isFast" + id + "() { return getSpeed" + id + "() > getSpeed" + previous + "(); }\n"
         "function reset" + id + "() { setSpeed" + id + "(0); step" + id + "(0, 0, 1); }\n";
}

}  // namespace vorda::bench
