begin x := :a::text; end; select :b, ':c', "d:e", :f_$#1 -- :g
/* :h */ from dual where :B = 1